#!/usr/bin/env python3
"""tarvo-grade end to end: grade_test.py CASE TARVO_GRADE TARVO_RUN WINDOW_REFERENCE HOSTILE.
Cases: verdicts (every verdict, row by row, the diff and the report's links),
shards (three shards merged equal one run), slurm (the same through sbatch),
usage (mistakes), progress (on a terminal), hostile (forged records)."""

import csv
import html.parser
import os
import pty
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
CONSOLE = os.path.join(HERE, "console")
SKIP = 77
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def grade(*arguments, expect_status=None):
    done = subprocess.run([TARVO_GRADE, *arguments], capture_output=True, text=True, timeout=600)
    if expect_status is not None and done.returncode != expect_status:
        fail(f"tarvo-grade {' '.join(arguments)} ended with {done.returncode}: {done.stderr}")
    return done


def rows_of(out):
    with open(os.path.join(out, "summary.csv"), newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file))


def expect_rows(out, expected):
    """expected: (submission, test, verdict, outcome, status, signal, message part) per row."""
    rows = rows_of(out)
    got = {(row["submission"], row["test"]): row for row in rows}
    if len(rows) != len(expected):
        fail(f"{out}: {len(rows)} rows, expected {len(expected)}")
    for submission, test, verdict, outcome, status, signal, message in expected:
        row = got.get((submission, test))
        if row is None:
            fail(f"no row for {submission} x {test}")
            continue
        want = {"verdict": verdict, "outcome": outcome, "status": status, "signal": signal}
        for column, value in want.items():
            if value is not None and row[column] != value:
                fail(f"{submission} x {test}: {column} is {row[column]!r}, expected {value!r}")
        if message not in row["message"]:
            fail(f"{submission} x {test}: message {row['message']!r} lacks {message!r}")


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets, self.ids, self.scripts = set(), set(), 0

    def handle_starttag(self, tag, attributes):
        values = dict(attributes)
        self.scripts += tag == "script"
        for name in ("href", "src"):
            if values.get(name):
                self.targets.add(urllib.parse.unquote(values[name]))
        if values.get("id"):
            self.ids.add(values["id"])


def check_report(out):
    """Every record in the out folder is linked, every link resolves inside it, no markup of a program survives."""
    with open(os.path.join(out, "report.html"), encoding="utf-8") as file:
        page = file.read()
    links = Links()
    links.feed(page)
    if links.scripts:
        fail("report.html holds a script element")
    for target in links.targets:
        if target.startswith("#"):
            if target[1:] not in links.ids:
                fail(f"report.html links to a missing anchor {target}")
        elif "://" in target or target.startswith("/") or not os.path.isfile(os.path.join(out, target)):
            fail(f"report.html links to {target}, which is not a file of the out folder")
    rows = rows_of(out)
    for row in rows:
        submission, test = row["submission"], row["test"]
        if row["verdict"] == "build-error" and f"{submission}/build.txt" not in links.targets:
            fail(f"report.html does not link {submission}/build.txt")
        folder = os.path.join(out, submission, test)
        for record in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if f"{submission}/{test}/{record}" not in links.targets:
                fail(f"report.html does not link {submission}/{test}/{record}")
    return page


def make_window_tests(work):
    tests = os.path.join(work, "window-tests")
    shutil.copytree(os.path.join(HERE, "tests", "window"), tests)
    record = os.path.join(work, "reference")
    subprocess.run([TARVO_RUN, "--virtual-clock", "--record", record, "--", WINDOW_REFERENCE],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=120, check=True)
    shutil.copy(os.path.join(record, "window.png"), os.path.join(tests, "square.png"))
    return tests


def console_paths(names):
    return [os.path.join(CONSOLE, name) for name in names]


ALL = ["correct", "crash", "debug", "hog", "loop", "markup", "nobuild", "noinput", "throws", "trailing", "wrong"]
VERDICTS = [
    ("correct", "add", "pass", "exited", "0", "", ""),
    ("correct", "negative", "pass", "exited", "0", "", ""),
    ("crash", "add", "crashed", "crashed", "139", "SIGSEGV", "crashed"),
    ("crash", "negative", "crashed", "crashed", "139", "SIGSEGV", "crashed"),
    ("debug", "add", "pass", "exited", "0", "", ""),
    ("debug", "negative", "pass", "exited", "0", "", ""),
    ("hog", "add", "limit", "killed", None, None, "memory"),
    ("hog", "negative", "limit", "killed", None, None, "memory"),
    ("loop", "add", "timeout", "timed out", "124", None, "after 2 s"),
    ("loop", "negative", "timeout", "timed out", "124", None, "after 2 s"),
    ("markup", "add", "fail", "exited", "0", "", "differs from add.out"),
    ("markup", "negative", "fail", "exited", "0", "", "differs from negative.out"),
    ("nobuild", "add", "build-error", "", "", "", "does not build"),
    ("nobuild", "negative", "build-error", "", "", "", "does not build"),
    ("noinput", "add", "pass", "exited", "0", "", ""),
    ("noinput", "negative", "fail", "exited", "0", "", "differs from negative.out"),
    ("throws", "add", "pass", "exited", "0", "", ""),
    ("throws", "negative", "error", "exited", "1", "", "Error: negative numbers are not summed"),
    ("trailing", "add", "pass", "exited", "0", "", ""),
    ("trailing", "negative", "pass", "exited", "0", "", ""),
    ("wrong", "add", "fail", "exited", "0", "", "differs from add.out"),
    ("wrong", "negative", "fail", "exited", "0", "", "differs from negative.out"),
]


def sanitized():
    with open(WINDOW_REFERENCE, "rb") as file:
        return b"__asan_init" in file.read()


def case_verdicts(work):
    out = os.path.join(work, "out")
    submissions, expected, limits = ALL, VERDICTS, ["--memory", "400"]
    if sanitized():
        print("note: hog: no memory limit under the sanitizers, whose shadow memory it would count", file=sys.stderr)
        submissions = [name for name in ALL if name != "hog"]
        expected, limits = [row for row in VERDICTS if row[0] != "hog"], []
    done = grade("--tests", os.path.join(HERE, "tests", "console"), "--out", out, *limits,
                 *console_paths(submissions), expect_status=1)
    if done.stdout or done.stderr:
        fail(f"tarvo-grade wrote {done.stdout + done.stderr!r} while not on a terminal")
    expect_rows(out, expected)
    # The failing line, from the program's debug information.
    places = {(row["submission"], row["test"]): row["where"] for row in rows_of(out)}
    for cell in (("crash", "add"), ("throws", "negative")):
        if places.get(cell) != "main.cpp:7 in Main()":
            fail(f"{cell[0]} x {cell[1]}: where is {places.get(cell)!r}, expected 'main.cpp:7 in Main()'")
    with open(os.path.join(out, "wrong", "add", "diff.txt"), encoding="utf-8") as file:
        diff = file.read()
    if diff != "--- expected\n+++ output\n@@ -1 +1 @@\n-Sum: 5\n+Sum: -1\n":
        fail(f"wrong/add/diff.txt is {diff!r}")
    for passed in ("correct/add", "trailing/negative"):
        if os.path.exists(os.path.join(out, passed, "diff.txt")):
            fail(f"{passed} passed but has a diff.txt")
    with open(os.path.join(out, "nobuild", "build.txt"), encoding="utf-8") as file:
        if "undeclared" not in file.read():
            fail("nobuild/build.txt lacks the compiler's complaint")
    page = check_report(out)
    for shown in ("+Sum: -1", "&lt;script&gt;", "undeclared", "Error: negative numbers are not summed"):
        if shown not in page:
            fail(f"report.html does not show {shown!r}")

    # Exact comparison: the trailing spaces now count; executables graded as they are.
    exact = os.path.join(work, "exact")
    programs = os.path.join(work, "programs")
    for name in ("correct", "trailing"):
        os.makedirs(os.path.join(programs, name))
        shutil.copy(os.path.join(out, name, ".program"), os.path.join(programs, name, name))
    grade("--tests", os.path.join(HERE, "tests", "console"), "--out", exact, "--compare", "exact",
          *(os.path.join(programs, name, name) for name in ("correct", "trailing")), expect_status=1)
    expect_rows(exact, [("correct", "add", "pass", "exited", "0", "", ""),
                        ("correct", "negative", "pass", "exited", "0", "", ""),
                        ("trailing", "add", "fail", "exited", "0", "", "differs"),
                        ("trailing", "negative", "fail", "exited", "0", "", "differs")])

    window = os.path.join(work, "window")
    grade("--tests", make_window_tests(work), "--out", window,
          *(os.path.join(HERE, "window", name) for name in ("right", "wrong")), expect_status=1)
    expect_rows(window, [("right", "square", "pass", "exited", "0", "", ""),
                         ("wrong", "square", "fail", "exited", "0", "", "pixels differ")])
    if not os.path.isfile(os.path.join(window, "wrong", "square", "window-diff.png")):
        fail("no picture difference for wrong x square")
    check_report(window)


SHARDED = ["correct", "crash", "loop", "nobuild", "trailing", "wrong"]


def sharded_inputs(work):
    """One run over the sharded set, and its submissions as executables (and the one that cannot build)."""
    single = os.path.join(work, "single")
    tests = os.path.join(HERE, "tests", "console")
    grade("--tests", tests, "--out", single, *console_paths(SHARDED), expect_status=1)
    paths = []
    for name in SHARDED:
        program = os.path.join(single, name, ".program")
        if os.path.exists(program):
            os.makedirs(os.path.join(work, "programs", name))
            paths.append(shutil.copy(program, os.path.join(work, "programs", name, name)))
        else:
            paths.append(os.path.join(CONSOLE, name))
    return single, tests, paths


def expect_same_records(single, merged):
    with open(os.path.join(single, "summary.csv"), encoding="utf-8") as a, \
            open(os.path.join(merged, "summary.csv"), encoding="utf-8") as b:
        if a.read() != b.read():
            fail("the merged summary.csv differs from one run's")
    with open(os.path.join(single, "report.html"), encoding="utf-8") as a, \
            open(os.path.join(merged, "report.html"), encoding="utf-8") as b:
        if a.read() != b.read():
            fail("the merged report.html differs from one run's")
    check_report(merged)


def case_shards(work):
    single, tests, paths = sharded_inputs(work)
    shards = []
    for k in (1, 2, 3):
        shards.append(os.path.join(work, f"shard{k}"))
        grade("--tests", tests, "--out", shards[-1], "--shard", f"{k}/3", *paths)
        if not 3 <= len(rows_of(shards[-1])) <= 5:
            fail(f"shard {k}/3 graded {len(rows_of(shards[-1]))} of 12 runs")
    merged = os.path.join(work, "merged")
    grade("--merge", "--out", merged, *shards, expect_status=1)
    expect_same_records(single, merged)
    done = grade("--merge", "--out", os.path.join(work, "twice"), shards[0], shards[0])
    if done.returncode != 2 or "two shards" not in done.stderr:
        fail(f"merging a shard twice: {done.returncode} {done.stderr}")


DOCS = os.path.join(HERE, "..", "..", "docs", "grading.md")
SLURM_PROGRAMS = ["munged", "mungekey", "slurmctld", "slurmd", "sbatch", "squeue"]


def documented_script(first_comment):
    """The fenced block of docs/grading.md whose second line starts with first_comment."""
    with open(DOCS, encoding="utf-8") as file:
        blocks = file.read().split("```")
    for block in blocks[1::2]:
        lines = block.split("\n")[1:]
        if len(lines) > 1 and lines[1].startswith(first_comment):
            return "\n".join(lines)
    fail(f"docs/grading.md has no block starting {first_comment!r}")
    return ""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(what, check, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.2)
    fail(f"{what} did not come within {seconds} s")
    return False


class Cluster:
    """munged, slurmctld and slurmd on localhost, all state in one folder."""

    def __init__(self, folder):
        self.folder, self.daemons = folder, []
        user = pwd.getpwuid(os.getuid()).pw_name
        host = socket.gethostname().split(".")[0]
        key, self.socket = os.path.join(folder, "munge.key"), os.path.join(folder, "munge.socket")
        subprocess.run(["mungekey", "--create", "--keyfile", key], check=True, capture_output=True)
        self.start(["munged", "-F", "--force", f"--socket={self.socket}", f"--key-file={key}",
                    f"--pid-file={folder}/munged.pid", f"--log-file={folder}/munged.log",
                    f"--seed-file={folder}/munged.seed"])
        wait_for("munged's socket", lambda: os.path.exists(self.socket), 30)
        conf = os.path.join(folder, "slurm.conf")
        for sub in ("state", "spool"):
            os.makedirs(os.path.join(folder, sub))
        with open(conf, "w", encoding="utf-8") as file:
            file.write(f"""ClusterName=tarvo-grade-test
SlurmctldHost={host}(127.0.0.1)
SlurmUser={user}
SlurmdUser={user}
SlurmctldPort={free_port()}
SlurmdPort={free_port()}
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket={self.socket}
StateSaveLocation={folder}/state
SlurmdSpoolDir={folder}/spool
SlurmctldPidFile={folder}/slurmctld.pid
SlurmdPidFile={folder}/slurmd.pid
SlurmctldLogFile={folder}/slurmctld.log
SlurmdLogFile={folder}/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
SlurmdParameters=config_overrides
NodeName={host} NodeAddr=127.0.0.1 CPUs=8 State=UNKNOWN
PartitionName=grading Nodes={host} Default=YES MaxTime=INFINITE State=UP
""")
        os.environ["SLURM_CONF"] = conf
        self.start(["slurmctld", "-D", "-f", conf])
        self.start(["slurmd", "-D", "-f", conf, "-N", host])
        wait_for("an idle Slurm node", lambda: "idle" in subprocess.run(
            ["sinfo", "-h", "-o", "%t"], capture_output=True, text=True).stdout, 60)

    def start(self, command):
        log = open(os.path.join(self.folder, os.path.basename(command[0]) + ".out"), "wb")
        self.daemons.append(subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log))
        log.close()

    def stop(self):
        for daemon in reversed(self.daemons):
            daemon.terminate()
            try:
                daemon.wait(timeout=20)
            except subprocess.TimeoutExpired:
                daemon.kill()
                daemon.wait()

    def logs(self):
        for name in ("slurmctld.log", "slurmd.log", "munged.log"):
            path = os.path.join(self.folder, name)
            if os.path.exists(path):
                with open(path, encoding="utf-8", errors="replace") as file:
                    print(f"--- {name}\n" + "".join(file.readlines()[-30:]), file=sys.stderr)


def case_slurm(work):
    missing = [name for name in SLURM_PROGRAMS if shutil.which(name) is None and
               not os.path.exists(os.path.join("/usr/sbin", name))]
    if missing:
        print(f"SKIPPED: Slurm is not installed (no {', '.join(missing)}); tools/install-deps.sh installs it")
        return SKIP
    os.environ["PATH"] = os.pathsep.join([os.path.dirname(TARVO_GRADE), "/usr/sbin", os.environ["PATH"]])
    single, tests, paths = sharded_inputs(work)
    course = os.path.join(work, "course")
    os.makedirs(os.path.join(course, "submissions"))
    shutil.copytree(tests, os.path.join(course, "tests"))
    for path in paths:
        target = os.path.join(course, "submissions", os.path.basename(path))
        (shutil.copytree if os.path.isdir(path) else shutil.copy)(path, target)
    for name in ("grade-shard.sh", "grade-course.sh"):
        with open(os.path.join(course, name), "w", encoding="utf-8") as file:
            file.write(documented_script(f"# {name}"))
    cluster = Cluster(tempfile.mkdtemp(prefix="slurm-", dir=work))
    try:
        submitted = subprocess.run(["bash", "grade-course.sh", "3"], cwd=course, capture_output=True, text=True,
                                   timeout=120)
        if submitted.returncode != 0:
            fail(f"grade-course.sh: {submitted.stderr}")
            return None
        merge_job = submitted.stdout.split()[-1]
        # The merge job leaves the queue when it has ended, well or badly.
        if wait_for("the merge job's end", lambda: subprocess.run(
                ["squeue", "-h", "-j", merge_job], capture_output=True, text=True).stdout.strip() == "", 240):
            expect_same_records(single, os.path.join(course, "grades"))
    finally:
        if failures:
            cluster.logs()
        cluster.stop()
    return None


def case_usage(work):
    """Mistakes in the command line or the tests folder: a message and status 2, nothing graded."""
    tests = os.path.join(HERE, "tests", "console")
    bad_tests = os.path.join(work, "bad-tests")
    os.makedirs(bad_tests)
    with open(os.path.join(bad_tests, "slow.timeout"), "w", encoding="utf-8") as file:
        file.write("soon\n")
    empty = os.path.join(work, "empty")
    os.makedirs(empty)
    out = os.path.join(work, "out")
    correct = os.path.join(CONSOLE, "correct")
    cases = [
        (["--tests", tests, "--out", out], "no submissions"),
        (["--out", out, correct], "--tests DIR is needed"),
        (["--tests", os.path.join(work, "none"), "--out", out, correct], "cannot read the tests folder"),
        (["--tests", empty, "--out", out, correct], "holds no tests"),
        (["--tests", bad_tests, "--out", out, correct], "expected a number of seconds"),
        (["--tests", tests, "--out", out, "--shard", "4/3", correct], "K must be between 1 and N"),
        (["--tests", tests, "--out", out, "--shard", "x", correct], "--shard takes K/N"),
        (["--tests", tests, "--out", out, "--jobs", "0", correct], "--jobs must be at least 1"),
        (["--tests", tests, "--out", out, os.path.join(work, "missing")], "neither a folder of .cpp files"),
        (["--tests", tests, "--out", out, correct, os.path.join(CONSOLE, "..", "console", "correct")],
         "have the same name"),
        (["--merge", "--out", out, empty], "cannot read"),
    ]
    for arguments, message in cases:
        done = grade(*arguments)
        if done.returncode != 2 or message not in done.stderr:
            fail(f"tarvo-grade {' '.join(arguments)}: status {done.returncode}, {done.stderr!r}; expected {message!r}")
    if os.path.exists(os.path.join(out, "summary.csv")):
        fail("a mistaken command line still wrote summary.csv")


def case_progress(work):
    """On a terminal, a progress line; the picture's test with a built program."""
    tests = make_window_tests(work)
    terminal, other_end = pty.openpty()
    process = subprocess.Popen([TARVO_GRADE, "--tests", tests, "--out", os.path.join(work, "out"), WINDOW_REFERENCE],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=other_end)
    os.close(other_end)
    shown = b""
    while True:
        try:
            chunk = os.read(terminal, 4096)
        except OSError:  # the other end closed
            break
        if not chunk:
            break
        shown += chunk
    os.close(terminal)
    if process.wait(timeout=120) != 0:
        fail(f"grading the reference against its own picture ended with {process.returncode}")
    if b"graded 1/1, 0 failing, ETA 0 s" not in shown:
        fail(f"the terminal showed {shown!r}")


def case_hostile(work):
    """A program that forges its result.json or swaps its record folder is an error, never a pass."""
    tests = os.path.join(work, "tests")
    os.makedirs(tests)
    for mode in ("link", "readonly", "swap"):
        with open(os.path.join(tests, f"{mode}.in"), "w", encoding="utf-8") as file:
            file.write(mode + "\n")
        with open(os.path.join(tests, f"{mode}.out"), "w", encoding="utf-8") as file:
            file.write("")
    for mode, message in (("link", "result.json was there"), ("readonly", "result.json was there"),
                          ("swap", "moved or replaced")):
        out = os.path.join(work, mode)
        os.makedirs(os.path.join(work, "programs", mode))
        program = os.path.join(work, "programs", mode, "attacker")
        os.symlink(HOSTILE, program)
        only = os.path.join(work, f"tests-{mode}")
        os.makedirs(only)
        for kind in ("in", "out"):
            shutil.copy(os.path.join(tests, f"{mode}.{kind}"), only)
        victim = os.path.join(work, f"{mode}.victim")
        with open(victim, "w", encoding="utf-8") as file:
            file.write("keep me\n")
        environment = dict(os.environ, HOSTILE_RECORD=os.path.join(out, "attacker", mode),
                           HOSTILE_PIDS=os.path.join(work, f"{mode}.pids"), HOSTILE_VICTIM=victim)
        done = subprocess.run([TARVO_GRADE, "--tests", only, "--out", out, program], env=environment,
                              capture_output=True, text=True, timeout=300)
        if done.returncode != 1:
            fail(f"{mode}: tarvo-grade ended with {done.returncode}: {done.stderr}")
        expect_rows(out, [("attacker", mode, "error", "", "125", "", message)])
        with open(victim, encoding="utf-8") as file:
            if file.read() != "keep me\n":
                fail(f"{mode}: the file the program linked to was written")
        check_report(out)


def main():
    global TARVO_GRADE, TARVO_RUN, WINDOW_REFERENCE, HOSTILE
    case, TARVO_GRADE, TARVO_RUN, WINDOW_REFERENCE, HOSTILE = sys.argv[1:6]
    work = tempfile.mkdtemp(prefix=f"tarvo-grade-{case}-")
    try:
        status = {"verdicts": case_verdicts, "shards": case_shards, "slurm": case_slurm, "usage": case_usage, "progress": case_progress, "hostile": case_hostile}[case](work)
    finally:
        if not failures:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"records kept in {work}", file=sys.stderr)
    if status == SKIP:
        return SKIP
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
