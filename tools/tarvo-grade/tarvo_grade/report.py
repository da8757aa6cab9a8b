"""report.html: a submission a row, a test a column, each cell linking to its run's records.
Plain HTML and CSS, so that it works offline from a copied folder and without scripts."""

import html
import os
import urllib.parse

VERDICTS = ["pass", "fail", "build-error", "crashed", "timeout", "error", "limit"]
COLOURS = {"pass": "#c8f0c8", "fail": "#ffd0d0", "build-error": "#d8d8d8", "crashed": "#ffb070",
           "timeout": "#fff0a0", "error": "#f0b8f0", "limit": "#b8d8ff"}
RECORDS = [("transcript.html", "transcript"), ("transcript.txt", "transcript text"), ("stdout.txt", "standard output"),
           ("diff.txt", "diff"), ("window.png", "window"), ("window-diff.png", "picture difference"),
           ("result.json", "result")]
SHOWN_INLINE = 64 << 10

STYLE = """body { font-family: sans-serif; margin: 1em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
pre { background: #f6f6f6; padding: 0.5em; white-space: pre-wrap; max-height: 30em; overflow: auto; }
.add { color: #070; } .del { color: #a00; } .hunk { color: #07a; }
img { max-width: 45%; border: 1px solid #999; margin-right: 1em; }
""" + "".join(f".v-{verdict} {{ background: {colour}; }}\n" for verdict, colour in COLOURS.items())


def _e(text):
    return html.escape(str(text), quote=True)


def _href(*parts):
    return "/".join(urllib.parse.quote(part) for part in parts)


def _anchor(submission, test):
    return _e(f"run-{submission}--{test}")


def _inline(path):
    try:
        with open(path, "rb") as file:
            text = file.read(SHOWN_INLINE).decode("utf-8", "replace")
    except OSError:
        return ""
    return text


def _diff_html(text):
    lines = []
    for line in text.split("\n"):
        header = line.startswith("--- ") or line.startswith("+++ ")
        kind = "" if header else "hunk" if line.startswith("@@") else "add" if line.startswith("+") else \
            "del" if line.startswith("-") else ""
        lines.append(f'<span class="{kind}">{_e(line)}</span>' if kind else _e(line))
    return "<pre>" + "\n".join(lines) + "</pre>"


def _existing(out, submission, test):
    folder = os.path.join(out, submission, test)
    return [(name, label) for name, label in RECORDS
            if os.path.isfile(os.path.join(folder, name)) and not os.path.islink(os.path.join(folder, name))]


def write(out, rows, test_names, submission_names):
    by_cell = {(row["submission"], row["test"]): row for row in rows}
    totals = {verdict: sum(row["verdict"] == verdict for row in rows) for verdict in VERDICTS}
    page = ["<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Grades</title>\n",
            f"<style>\n{STYLE}</style>\n</head>\n<body>\n<h1>Grades</h1>\n<p>",
            ", ".join(f'<span class="v-{v}">{totals[v]} {v}</span>' for v in VERDICTS if totals[v]),
            f" ({len(rows)} runs)</p>\n<table>\n<tr><th>submission</th>"]
    page += [f"<th>{_e(test)}</th>" for test in test_names]
    page.append("<th>passed</th></tr>\n")
    for submission in submission_names:
        cells = [f"<tr><th>{_e(submission)}</th>"]
        passed = 0
        for test in test_names:
            row = by_cell.get((submission, test))
            if row is None:
                cells.append("<td></td>")
                continue
            passed += row["verdict"] == "pass"
            files = dict(_existing(out, submission, test))
            verdict = _e(row["verdict"])
            if "transcript.html" in files:
                verdict = f'<a href="{_href(submission, test, "transcript.html")}">{verdict}</a>'
            elif row["verdict"] == "build-error":
                verdict = f'<a href="#{_e("build-" + submission)}">{verdict}</a>'
            cells.append(f'<td class="v-{_e(row["verdict"])}" title="{_e(row["message"])}">{verdict} '
                         f'<a href="#{_anchor(submission, test)}" title="details">&#8250;</a></td>')
        cells.append(f"<td>{passed}/{len(test_names)}</td></tr>\n")
        page += cells
    page.append("</table>\n")
    page += _build_errors(out, rows)
    page += _details(out, rows)
    page.append("</body>\n</html>\n")
    with open(os.path.join(out, "report.html"), "w", encoding="utf-8") as file:
        file.write("".join(page))


def _build_errors(out, rows):
    failed = sorted({row["submission"] for row in rows if row["verdict"] == "build-error"})
    if not failed:
        return []
    parts = ["<h2>Build errors</h2>\n"]
    for submission in failed:
        log = os.path.join(out, submission, "build.txt")
        parts.append(f'<h3 id="{_e("build-" + submission)}">{_e(submission)} '
                     f'(<a href="{_href(submission, "build.txt")}">build.txt</a>)</h3>\n'
                     f"<pre>{_e(_inline(log))}</pre>\n")
    return parts


def _details(out, rows):
    parts = ["<h2>Runs</h2>\n"]
    for row in rows:
        submission, test = row["submission"], row["test"]
        files = _existing(out, submission, test)
        open_attribute = "" if row["verdict"] == "pass" else " open"
        parts.append(f'<details id="{_anchor(submission, test)}"{open_attribute}>'
                     f'<summary class="v-{_e(row["verdict"])}">{_e(submission)} &times; {_e(test)}: '
                     f'{_e(row["verdict"])}</summary>\n<p>')
        facts = [f"{name}: {_e(row[name])}" for name in ("outcome", "status", "signal") if row[name]]
        parts.append(", ".join(facts))
        if row["message"]:
            parts.append(f"<br><b>{_e(row['message'])}</b>")
        if row["where"]:
            parts.append(f"<br>at {_e(row['where'])}")
        links = [f'<a href="{_href(submission, test, name)}">{_e(label)}</a>' for name, label in files]
        if row["verdict"] == "build-error":
            links.append(f'<a href="{_href(submission, "build.txt")}">build.txt</a>')
        parts.append("<br>" + " | ".join(links) + "</p>\n")
        names = dict(files)
        if "diff.txt" in names:
            parts.append(_diff_html(_inline(os.path.join(out, submission, test, "diff.txt"))) + "\n")
        if "window-diff.png" in names:
            parts.append(f'<p><img src="{_href(submission, test, "window.png")}" alt="window">'
                         f'<img src="{_href(submission, test, "window-diff.png")}" alt="difference"></p>\n')
        parts.append("</details>\n")
    return parts
