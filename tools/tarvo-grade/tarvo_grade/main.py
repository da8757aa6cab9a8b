"""tarvo-grade's command line: grade submissions, or merge shards."""

import argparse
import concurrent.futures
import os
import resource
import sys
import time

from . import outputs, records, runs, tests
from .toolchain import Toolchain

USAGE = """tarvo-grade --tests DIR --out DIR [--jobs N] [--timeout S] [--compare exact|spaces|words]
                   [--shard K/N] [--memory MB] [--cpu S] [--output MB] [--processes N] SUBMISSION...
       tarvo-grade --merge --out DIR SHARD_DIR..."""


RESERVED = {"summary.csv", "summary.json", "report.html"}


class Usage(Exception):
    pass


def _parser():
    parser = argparse.ArgumentParser(prog="tarvo-grade", usage=USAGE,
                                     description="Builds and runs every submission on every test with tarvo-run.")
    parser.add_argument("--tests", help="the folder of NAME.in, .events, .out, .png, .args, .timeout")
    parser.add_argument("--out", required=True, help="the folder for summary.csv, summary.json and report.html")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="runs at a time (default: the cores)")
    parser.add_argument("--timeout", type=float, default=10, help="seconds a run may take (default 10)")
    parser.add_argument("--compare", choices=outputs.MODES, default="spaces",
                        help="spaces (default: trailing spaces and blank lines ignored), exact, or words")
    parser.add_argument("--shard", help="grade only the K-th of N slices")
    parser.add_argument("--merge", action="store_true", help="join shard folders into one summary and report")
    for name, what in (("memory", "MB"), ("cpu", "seconds"), ("output", "MB"), ("processes", "N")):
        parser.add_argument(f"--{name}", type=int, help=f"passed to tarvo-run ({what})")
    parser.add_argument("paths", nargs="*", metavar="SUBMISSION")
    return parser


def _shard(text):
    try:
        k, n = (int(part) for part in text.split("/"))
    except ValueError:
        raise Usage(f"--shard takes K/N, found {text!r}") from None
    if not 1 <= k <= n:
        raise Usage(f"--shard {text}: K must be between 1 and N")
    return k, n


def _submissions(paths):
    found = {}
    for path in paths:
        name = os.path.basename(os.path.normpath(path))
        if not tests.SAFE_NAME.match(name):
            raise Usage(f"{path}: a submission's name may hold only letters, digits, '_', '-' and '.'")
        if name in RESERVED:
            raise Usage(f"{path}: a submission may not be called {name}")
        if name in found:
            raise Usage(f"{path} and {found[name]['path']} have the same name")
        if os.path.isdir(path):
            sources = sorted("./" + entry for entry in os.listdir(path)
                             if entry.endswith(".cpp") and os.path.isfile(os.path.join(path, entry)))
            found[name] = {"name": name, "path": path, "sources": sources}
        elif os.path.isfile(path) and os.access(path, os.X_OK):
            found[name] = {"name": name, "path": path, "program": os.path.abspath(path)}
        else:
            raise Usage(f"{path} is neither a folder of .cpp files nor an executable")
    return [found[name] for name in sorted(found)]


class Progress:
    """`graded 120/400, 3 failing, ETA 40 s` on a terminal; nothing otherwise."""

    def __init__(self, total):
        self.total, self.done, self.failing = total, 0, 0
        self.start = time.monotonic()
        self.shown = sys.stderr.isatty()

    def count(self, row):
        self.done += 1
        self.failing += row["verdict"] != "pass"
        if not self.shown:
            return
        spent = time.monotonic() - self.start
        eta = spent / self.done * (self.total - self.done)
        sys.stderr.write(f"\rgraded {self.done}/{self.total}, {self.failing} failing, ETA {eta:.0f} s\x1b[K")
        if self.done == self.total:
            sys.stderr.write("\n")
        sys.stderr.flush()


def grade(options, program_dir, libdir):
    if not options.tests:
        raise Usage("--tests DIR is needed")
    if not options.paths:
        raise Usage("no submissions given")
    if options.jobs < 1:
        raise Usage("--jobs must be at least 1")
    if not 0 < options.timeout <= 86400:
        raise Usage("--timeout must be above 0 and at most a day")
    k, n = _shard(options.shard) if options.shard else (1, 1)
    test_list = tests.load(options.tests)
    submissions = _submissions(options.paths)
    pairs = [(s, t) for s in submissions for t in test_list]
    pairs = [pair for index, pair in enumerate(pairs) if index % n == k - 1]
    toolchain = Toolchain(program_dir, libdir)
    options.tarvo_run = toolchain.tarvo_run
    limits = toolchain.limits_supported()
    for name in ("memory", "cpu", "output", "processes"):
        if getattr(options, name) is not None and name not in limits:
            print(f"tarvo-grade: this tarvo-run has no --{name}; the runs go without it", file=sys.stderr)
    os.makedirs(options.out, exist_ok=True)
    started = time.monotonic()
    needed = {s["name"]: s for s, _ in pairs}
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        built = dict(zip(needed, pool.map(lambda s: _build(toolchain, s, options.out), needed.values())))
        progress = Progress(len(pairs))
        rows, figures = [], {"runs": 0, "run_ms": 0}

        def one(pair):
            submission, test = pair
            if built[submission["name"]] is None:
                return runs.build_error_row(submission["name"], test), {}
            record = os.path.join(os.path.abspath(options.out), submission["name"], test["name"])
            return runs.run(options, submission["name"], test, built[submission["name"]], record, limits)

        for done in concurrent.futures.as_completed([pool.submit(one, pair) for pair in pairs]):
            row, run_figures = done.result()
            progress.count(row)
            rows.append(row)
            if run_figures.get("wall_ms") is not None:
                figures["runs"] += 1
                figures["run_ms"] += run_figures["wall_ms"]
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    figures.update({"wall_s": round(time.monotonic() - started, 3), "peak_rss_kb": peak, "jobs": options.jobs,
                    "shard": f"{k}/{n}", "compare": options.compare})
    records.write_all(options.out, rows, figures, [t["name"] for t in test_list], sorted(needed))
    return 1 if any(row["verdict"] != "pass" for row in rows) else 0


def _build(toolchain, submission, out):
    folder = os.path.join(out, submission["name"])
    os.makedirs(folder, exist_ok=True)
    if "program" in submission:
        return submission["program"]
    # A dot name, which no test may have, so that it never meets a test's folder.
    program = os.path.abspath(os.path.join(folder, ".program"))
    if os.path.lexists(program):
        os.remove(program)
    log = os.path.join(folder, "build.txt")
    if not submission["sources"]:
        with open(log, "w", encoding="utf-8") as file:
            file.write(f"{submission['path']} holds no .cpp files\n")
        return None
    return program if toolchain.build(submission["path"], submission["sources"], program, log) else None


def main(arguments, program_dir, libdir="lib"):
    parser = _parser()
    options = parser.parse_args(arguments)
    try:
        if options.merge:
            if not options.paths:
                raise Usage("--merge needs the shard folders")
            return records.merge(options.out, options.paths)
        return grade(options, program_dir, libdir)
    except (Usage, tests.TestsError, records.RecordsError) as problem:
        print(f"tarvo-grade: {problem}", file=sys.stderr)
        return 2
    except OSError as problem:
        print(f"tarvo-grade: {problem.filename or ''}: {problem.strerror}", file=sys.stderr)
        return 2
