"""One submission x test: a tarvo-run, then its verdict from the record folder."""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading

from . import outputs, pictures

OUTPUT_READ = 8 << 20
RESULT_READ = 1 << 20
# tarvo-run's own failures: a bad option or file, a program it cannot execute or find.
OWN_FAILURES = {125: "tarvo-run could not start the run", 126: "the program cannot be executed",
                127: "no such program"}


def _read(path, limit):
    try:
        with open(path, "rb") as file:
            return file.read(limit)
    except OSError:
        return None


def _row(submission, test, verdict, message="", result=None):
    result = result or {}
    where = result.get("where") or []
    place = ""
    if where and isinstance(where[0], dict):
        first = where[0]
        place = f"{first.get('file', '?')}:{first.get('line', '?')}"
        if first.get("function"):
            place += f" in {first['function']}"
    status = result.get("status")
    return {"submission": submission, "test": test, "verdict": verdict,
            "outcome": str(result.get("outcome") or ""), "status": "" if status is None else str(status),
            "signal": str(result.get("signal") or ""), "message": message, "where": place}


def build_error_row(submission, test):
    return _row(submission, test["name"], "build-error", "the submission does not build (see build.txt)")


def _normalised(result, status):
    """Fills outcome and signal for a tarvo-run that predates them."""
    outcome = str(result.get("outcome") or "")
    if outcome.startswith("killed by "):
        result["signal"] = result.get("signal") or outcome[len("killed by "):]
        result["outcome"] = "crashed"
    elif not outcome:
        result["outcome"] = "timed out" if status == 124 else "exited"
    result.setdefault("status", status)
    return result


def command(options, test, program, record, limits):
    line = [options.tarvo_run, "--record", record, "--timeout", str(test.get("seconds", options.timeout))]
    if "in" in test:
        line += ["--input", test["in"]]
    if "events" in test:
        line += ["--events", test["events"]]
    if "events" in test or "png" in test:
        line.append("--virtual-clock")
    for name in ("memory", "cpu", "output", "processes"):
        value = getattr(options, name)
        if value is not None and name in limits:
            line += [f"--{name}", str(value)]
    return line + ["--", program] + test["arguments"]


def _said(complaint, record, submission, test):
    """tarvo-run's complaint on one line, the record folder named as in the out folder."""
    text = " ".join(line.strip() for line in complaint.splitlines() if line.strip())
    return text.replace(record, f"{submission}/{test['name']}")[:500]


def _kill_group(process):
    if process.returncode is not None:
        return
    process.killed_by_watchdog = True
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def run(options, submission, test, program, record, limits):
    """Runs program on test into the folder record; answers the summary row and the run's figures."""
    if os.path.lexists(record):
        shutil.rmtree(record) if os.path.isdir(record) and not os.path.islink(record) else os.remove(record)
    os.makedirs(record)
    seconds = test.get("seconds", options.timeout)
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(command(options, test, program, record, limits), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=errors, start_new_session=True)
        # A plain wait returns as soon as the run ends (a wait with a timeout polls);
        # the watchdog only acts on a tarvo-run that outlives its own timeout.
        watchdog = threading.Timer(seconds + 60, _kill_group, (process,))
        watchdog.start()
        status = process.wait()
        watchdog.cancel()
        if getattr(process, "killed_by_watchdog", False):
            return _row(submission, test["name"], "timeout", "tarvo-run did not end"), {}
        errors.seek(0)
        complaint = errors.read(4096).decode("utf-8", "replace").strip()
    if status == 125:
        # tarvo-run's own failure or a tampered record folder: what the folder holds is not to be believed.
        return _row(submission, test["name"], "error", _said(complaint, record, submission, test) or OWN_FAILURES[125],
                    {"status": status}), {}
    raw = _read(os.path.join(record, "result.json"), RESULT_READ)
    try:
        result = json.loads(raw) if raw is not None else None
    except ValueError:
        result = None
    if not isinstance(result, dict):
        said = _said(complaint, record, submission, test) or OWN_FAILURES.get(status, f"tarvo-run ended with {status}")
        return _row(submission, test["name"], "error", said, {"status": status}), {}
    result = _normalised(result, status)
    figures = {"wall_ms": result.get("wall_ms")}
    return _judge(options, submission, test, record, result, seconds), figures


def _judge(options, submission, test, record, result, seconds):
    name = test["name"]
    outcome = result["outcome"]
    message = str(result.get("message") or "")
    if outcome == "timed out":
        return _row(submission, name, "timeout", f"still running after {seconds:g} s", result)
    if result.get("limit"):
        return _row(submission, name, "limit", message or f"over the {result['limit']} limit", result)
    if outcome != "exited":
        return _row(submission, name, "crashed", message or f"ended by {result.get('signal') or 'a signal'}", result)
    if message.startswith("Error: "):
        return _row(submission, name, "error", message, result)
    problems = []
    if "out" in test:
        expected = (_read(test["out"], OUTPUT_READ) or b"").decode("utf-8", "replace")
        actual = (_read(os.path.join(record, "stdout.txt"), OUTPUT_READ) or b"").decode("utf-8", "replace")
        if not outputs.same(expected, actual, options.compare):
            with open(os.path.join(record, "diff.txt"), "w", encoding="utf-8") as diff:
                diff.write(outputs.unified_diff(expected, actual, options.compare))
            problems.append(f"the output differs from {name}.out")
    if "png" in test:
        window = os.path.join(record, "window.png")
        if not os.path.isfile(window) or os.path.islink(window):
            problems.append("the program showed no window")
        else:
            try:
                same, why = pictures.compare(test["png"], window, os.path.join(record, "window-diff.png"))
            except (OSError, pictures.PictureError) as problem:
                same, why = False, str(problem)
            if not same:
                problems.append(why)
    if not problems and result.get("status") not in (0, None):
        problems.append(f"ended with status {result['status']}")
    return _row(submission, name, "fail" if problems else "pass", "; ".join(problems), result)
