#!/usr/bin/env python3
"""tarvo-grade end to end: grade_test.py CASE TARVO_GRADE TARVO_RUN WINDOW_REFERENCE.
Cases: verdicts (every verdict, row by row, the diff and the report's links),
shards (three shards merged equal one run), slurm (the same through sbatch)."""

import csv
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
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
    for submission in sorted(os.listdir(out)):
        folder = os.path.join(out, submission)
        if not os.path.isdir(folder):
            continue
        for entry in sorted(os.listdir(folder)):
            if entry == "build.txt" and f"{submission}/build.txt" not in links.targets:
                if any(r["submission"] == submission and r["verdict"] == "build-error" for r in rows_of(out)):
                    fail(f"report.html does not link {submission}/build.txt")
            if os.path.isdir(os.path.join(folder, entry)):
                for record in sorted(os.listdir(os.path.join(folder, entry))):
                    if f"{submission}/{entry}/{record}" not in links.targets:
                        fail(f"report.html does not link {submission}/{entry}/{record}")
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


def case_verdicts(work):
    out = os.path.join(work, "out")
    grade("--tests", os.path.join(HERE, "tests", "console"), "--out", out, "--timeout", "2", "--memory", "400",
          *console_paths(ALL), expect_status=1)
    expect_rows(out, VERDICTS)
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
        shutil.copy(os.path.join(out, name, "program"), os.path.join(programs, name, name))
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
    grade("--tests", tests, "--out", single, "--timeout", "1", *console_paths(SHARDED), expect_status=1)
    paths = []
    for name in SHARDED:
        program = os.path.join(single, name, "program")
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
        grade("--tests", tests, "--out", shards[-1], "--timeout", "1", "--shard", f"{k}/3", *paths)
        if not 3 <= len(rows_of(shards[-1])) <= 5:
            fail(f"shard {k}/3 graded {len(rows_of(shards[-1]))} of 12 runs")
    merged = os.path.join(work, "merged")
    grade("--merge", "--out", merged, *shards, expect_status=1)
    expect_same_records(single, merged)
    done = grade("--merge", "--out", os.path.join(work, "twice"), shards[0], shards[0])
    if done.returncode != 2 or "two shards" not in done.stderr:
        fail(f"merging a shard twice: {done.returncode} {done.stderr}")


def main():
    global TARVO_GRADE, TARVO_RUN, WINDOW_REFERENCE
    case, TARVO_GRADE, TARVO_RUN, WINDOW_REFERENCE = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix=f"tarvo-grade-{case}-")
    try:
        status = {"verdicts": case_verdicts, "shards": case_shards}[case](work)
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
