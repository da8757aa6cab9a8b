"""The tests folder: for each NAME, NAME.in, .events, .out, .png, .args and .timeout."""

import os
import re
import shlex

KINDS = ("in", "events", "out", "png", "args", "timeout")
SAFE_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]{0,99}$")


class TestsError(Exception):
    pass


def _read_text(path, limit=1 << 16):
    with open(path, "rb") as file:
        return file.read(limit).decode("utf-8", "replace")


def load(folder):
    """Answers the tests in name order, each a dict of its files and settings."""
    try:
        names = sorted(os.listdir(folder))
    except OSError as problem:
        raise TestsError(f"cannot read the tests folder {folder}: {problem.strerror}") from None
    tests = {}
    for entry in names:
        stem, dot, kind = entry.rpartition(".")
        if not dot or kind not in KINDS or not os.path.isfile(os.path.join(folder, entry)):
            continue
        if not SAFE_NAME.match(stem):
            raise TestsError(f"{entry}: a test name may hold only letters, digits, '_', '-' and '.'")
        tests.setdefault(stem, {"name": stem})[kind] = os.path.abspath(os.path.join(folder, entry))
    if not tests:
        raise TestsError(f"{folder} holds no tests (NAME.in, NAME.events, NAME.out, NAME.png)")
    for test in tests.values():
        test["arguments"] = shlex.split(_read_text(test["args"])) if "args" in test else []
        if "timeout" in test:
            text = _read_text(test["timeout"]).strip()
            try:
                test["seconds"] = float(text)
            except ValueError:
                raise TestsError(f"{test['timeout']}: expected a number of seconds, found {text!r}") from None
            if not 0 < test["seconds"] <= 86400:
                raise TestsError(f"{test['timeout']}: the time must be above 0 and at most a day")
    return [tests[name] for name in sorted(tests)]
