"""Standard output compared with the expected text, and the unified diff shown for it."""

import difflib

MODES = ("spaces", "exact", "words")
DIFF_LINES = 400


def _spaces(text):
    lines = [line.rstrip(" \t\r") for line in text.split("\n")]
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def same(expected, actual, mode):
    if mode == "exact":
        return expected == actual
    if mode == "words":
        return expected.lower().split() == actual.lower().split()
    return _spaces(expected) == _spaces(actual)


def unified_diff(expected, actual, mode):
    """A unified diff of expected against actual, in the comparison's own terms."""
    if mode == "words":
        want, got = expected.split(), actual.split()
    elif mode == "spaces":
        want, got = _spaces(expected), _spaces(actual)
    else:
        want, got = expected.split("\n"), actual.split("\n")
        # Lines that differ only by an ending space show it.
        want = [line.replace(" ", "·") if line.endswith(" ") else line for line in want]
        got = [line.replace(" ", "·") if line.endswith(" ") else line for line in got]
    lines = list(difflib.unified_diff(want, got, "expected", "output", lineterm=""))
    if len(lines) > DIFF_LINES:
        lines = lines[:DIFF_LINES] + [f"... {len(lines) - DIFF_LINES} more lines"]
    return "\n".join(lines) + "\n"
