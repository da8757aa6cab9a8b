#!/usr/bin/env python3
"""Removes the indentation that all lines of a code fragment share, so that an
example cut from inside a function starts at the left margin.
usage: trim-fragments.py HTML_DIR"""
import re
import sys
from pathlib import Path

FRAGMENT = re.compile(r'<div class="fragment">(.*?)</div><!-- fragment -->', re.S)
LINE = re.compile(r'(<div class="line">(?:<a id="l\d+"></a><span class="lineno">[^<]*</span>)?)( *)')


def trim(match):
    body = match.group(1)
    indents = [len(m.group(2)) for m in LINE.finditer(body)
               if not body[m.end():].startswith("</div>")]
    cut = min(indents) if indents else 0
    if cut == 0:
        return match.group(0)
    body = LINE.sub(lambda m: m.group(1) + m.group(2)[cut:], body)
    return '<div class="fragment">' + body + "</div><!-- fragment -->"


for page in Path(sys.argv[1]).glob("*.html"):
    text = page.read_text(encoding="utf-8")
    trimmed = FRAGMENT.sub(trim, text)
    if trimmed != text:
        page.write_text(trimmed, encoding="utf-8")
