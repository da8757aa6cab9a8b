"""summary.csv, summary.json and report.html in the out folder; shards joined into one."""

import csv
import io
import json
import os
import shutil

from . import report

COLUMNS = ["submission", "test", "verdict", "outcome", "status", "signal", "message", "where"]
SUMMARY_READ = 64 << 20


class RecordsError(Exception):
    pass


def _sorted(rows):
    return sorted(rows, key=lambda row: (row["submission"], row["test"]))


def write_all(out, rows, figures, test_names, submission_names):
    rows = _sorted(rows)
    text = io.StringIO()
    writer = csv.DictWriter(text, COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)
    with open(os.path.join(out, "summary.csv"), "w", encoding="utf-8", newline="") as file:
        file.write(text.getvalue())
    summary = {"tests": test_names, "submissions": submission_names, "rows": rows, "figures": figures}
    with open(os.path.join(out, "summary.json"), "w", encoding="utf-8") as file:
        json.dump(summary, file, indent=1, ensure_ascii=False)
        file.write("\n")
    report.write(out, rows, test_names, submission_names)


def _load(folder):
    path = os.path.join(folder, "summary.json")
    try:
        with open(path, "rb") as file:
            summary = json.loads(file.read(SUMMARY_READ))
        rows = summary["rows"]
        if not all(isinstance(row, dict) and set(COLUMNS) <= set(row) for row in rows):
            raise ValueError("a row lacks a column")
        return summary
    except OSError as problem:
        raise RecordsError(f"cannot read {path}: {problem.strerror}") from None
    except (ValueError, KeyError, TypeError) as problem:
        raise RecordsError(f"{path} is not a tarvo-grade summary ({problem})") from None


def merge(out, shard_folders):
    """Joins shards: their rows, figures and per-submission folders."""
    rows, tests, submissions, figures = [], set(), set(), {"shards": []}
    os.makedirs(out, exist_ok=True)
    seen = set()
    for folder in shard_folders:
        summary = _load(folder)
        for row in summary["rows"]:
            key = (row["submission"], row["test"])
            if key in seen:
                raise RecordsError(f"{folder}: {key[0]} x {key[1]} is graded in two shards")
            seen.add(key)
            rows.append({column: str(row[column]) for column in COLUMNS})
        tests.update(summary.get("tests", []))
        submissions.update(summary.get("submissions", []))
        figures["shards"].append(summary.get("figures", {}))
        if os.path.abspath(folder) == os.path.abspath(out):
            continue
        for name in summary.get("submissions", []):
            source = os.path.join(folder, name)
            if os.path.isdir(source) and not os.path.islink(source) and os.path.basename(name) == name:
                shutil.copytree(source, os.path.join(out, name), symlinks=True, dirs_exist_ok=True)
    write_all(out, rows, figures, sorted(tests), sorted(submissions))
    return 1 if any(row["verdict"] != "pass" for row in rows) else 0
