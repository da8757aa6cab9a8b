#!/usr/bin/env python3
"""Adds every message of the messages page to the site's search, under each
of its words, so that typing any word of a message (or the words after it)
finds the message. Doxygen's offline search matches names from their start
only. usage: search-messages.py MESSAGES_MD HTML_DIR"""
import html
import json
import re
import sys
from pathlib import Path

HEADING = re.compile(r"^###\s+(.*?)\s*\{#(msg_[A-Za-z0-9_]+)\}\s*$")


def messages(page):
    """(text, anchor) for each message heading of the page."""
    found = []
    for line in Path(page).read_text(encoding="utf-8").splitlines():
        m = HEADING.match(line)
        if m:
            text = m.group(1).replace("`", "").replace("\\", "")
            found.append((text, m.group(2)))
    return found


def search_id(text):
    out = []
    for c in text.lower():
        if re.match(r"[a-z0-9\u0080-\uffff]", c):
            out.append(c)
        else:
            out.append("_%02x" % ord(c))
    return "".join(out)


def page_of(anchor, html_dir):
    """The page that holds the anchor: the messages page."""
    for page in sorted(Path(html_dir).glob("*.html")):
        if 'id="%s"' % anchor in page.read_text(encoding="utf-8", errors="replace"):
            return page.name
    sys.exit("search-messages: no page holds the anchor %s" % anchor)


def main():
    page, html_dir = sys.argv[1], Path(sys.argv[2])
    search = html_dir / "search"
    data_file = search / "searchdata.js"
    data = data_file.read_text(encoding="utf-8")
    m = re.search(r'(\n\s*0:\s*")([^"]*)(")', data)
    if not m:
        sys.exit("search-messages: searchdata.js has no index of everything")
    letters = m.group(2)
    entries = {}
    found = messages(page)
    if not found:
        sys.exit("search-messages: %s lists no messages" % page)
    target = page_of(found[0][1], html_dir)
    for n, (text, anchor) in enumerate(found):
        words = [w for w in re.finditer(r"[A-Za-z0-9]+", text)]
        for k, w in enumerate(words):
            tail = text[w.start():]
            first = tail[0].lower()
            entry = [search_id(tail) + "_m%d_%d" % (n, k),
                     [html.escape(text), ["../%s#%s" % (target, anchor), 1, "Messages"]]]
            entries.setdefault(first, []).append(entry)
    template = next(search.glob("all_*.html")).read_text(encoding="utf-8")
    for first, items in sorted(entries.items()):
        index = letters.find(first)
        if index < 0:
            letters += first
            index = len(letters) - 1
            js = search / ("all_%x.js" % index)
            js.write_text("var searchData=\n[\n];\n", encoding="utf-8")
            page_html = re.sub(r'src="all_[0-9a-f]+\.js"', 'src="all_%x.js"' % index, template)
            (search / ("all_%x.html" % index)).write_text(page_html, encoding="utf-8")
        js = search / ("all_%x.js" % index)
        text = js.read_text(encoding="utf-8").rstrip()
        if not text.endswith("];"):
            sys.exit("search-messages: unexpected layout of %s" % js.name)
        body = text[: -2].rstrip()
        added = ",\n".join("  " + json.dumps(item, ensure_ascii=False) for item in items)
        if body.endswith("["):
            text = body + "\n" + added + "\n];\n"
        else:
            text = body + ",\n" + added + "\n];\n"
        js.write_text(text, encoding="utf-8")
    data_file.write_text(data[: m.start(2)] + letters + data[m.end(2):], encoding="utf-8")


if __name__ == "__main__":
    main()
