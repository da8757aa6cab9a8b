#!/usr/bin/env python3
"""Checks of the built documentation site.
usage: site_check.py CHECK SOURCE_DIR DOCS_BUILD_DIR [CLANG]
CHECK is one of: entries, pictures, search, messages, internals, examples."""
import html as htmllib
import json
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PUBLIC_HEADERS = ["console.h", "vector.h", "stack.h", "queue.h", "map.h", "set.h", "gtypes.h", "gmath.h",
                  "gevents.h", "gcolors.h", "gwindow.h", "lexicon.h", "error.h", "strlib.h", "tokenscanner.h",
                  "sound.h"]
failures = []


def fail(text):
    failures.append(text)


def declared_names(src, clang):
    """What the installed headers declare, read from clang's syntax tree:
    (public, internal) as sets of (scope, name); scope "" is global."""
    lib = str(Path(src, "lib"))
    with tempfile.TemporaryDirectory() as work:
        unit = Path(work, "all.cpp")
        unit.write_text("".join('#include "%s"\n' % h for h in PUBLIC_HEADERS))
        includes = ["-I" + str(d) for d in sorted(Path(src, "lib").iterdir()) if d.is_dir()]
        dump = subprocess.run([clang, "-std=c++17", "-fsyntax-only", "-Xclang", "-ast-dump=json", *includes, str(unit)],
                              check=True, capture_output=True).stdout
    tu = json.loads(dump)
    public, internal, parameters = set(), set(), set()
    current = [None]

    def file_of(node):
        loc = node.get("loc", {})
        for place in (loc, loc.get("expansionLoc", {}), loc.get("spellingLoc", {})):
            if "file" in place:
                current[0] = place["file"]
        return current[0]

    def follow(node):
        for child in node.get("inner", []) or []:
            file_of(child)
            follow(child)

    def record(node, scope, visible):
        """Collects the members of a class definition."""
        name = node.get("name", "")
        full = scope + "::" + name if scope else name
        access = "public" if node.get("tagUsed") == "struct" else "private"
        for child in node.get("inner", []) or []:
            file_of(child)
            kind = child.get("kind")
            if kind == "AccessSpecDecl":
                access = child.get("access")
                continue
            if child.get("isImplicit"):
                follow(child)
                continue
            cname = re.sub(r"<.*", "", child.get("name") or "")
            if child.get("explicitlyDeleted"):
                continue
            if kind == "ParmVarDecl" or kind in ("CXXMethodDecl", "CXXConstructorDecl"):
                for parm in child.get("inner", []) or []:
                    if parm.get("kind") == "ParmVarDecl" and parm.get("name"):
                        parameters.add(parm["name"])
            shown = visible and access == "public" and cname and not cname.startswith("_")
            if kind in ("CXXMethodDecl", "CXXConstructorDecl", "FunctionTemplateDecl", "FieldDecl", "EnumDecl",
                        "VarDecl", "TypedefDecl", "TypeAliasDecl"):
                if kind in ("TypedefDecl", "TypeAliasDecl"):
                    pass  # iterator traits: documented words, not names to look up
                else:
                    (public if shown else internal).add((full, cname))
            elif kind == "CXXRecordDecl" and cname:
                (public if shown else internal).add((full, cname))
                if child.get("completeDefinition"):
                    record(child, full, shown)
                    continue
            follow(child)

    for node in tu["inner"]:
        path = file_of(node)
        in_lib = path is not None and path.startswith(lib)
        kind = node.get("kind")
        name = node.get("name", "")
        if not in_lib or node.get("isImplicit") or "parentDeclContextId" in node:
            follow(node)
            continue
        if kind == "NamespaceDecl":
            internal.add(("", name))
            for child in node.get("inner", []) or []:
                file_of(child)
                if child.get("name"):
                    internal.add((name, child["name"]))
                follow(child)
            continue
        target = node
        if kind == "ClassTemplateDecl":
            target = next((c for c in node.get("inner", []) if c.get("kind") == "CXXRecordDecl"), None)
            for c in node.get("inner", []):
                file_of(c)
        elif kind == "FunctionTemplateDecl":
            inner = [c for c in node.get("inner", []) if c.get("kind") == "FunctionDecl"]
            follow(node)
            if inner and "::" not in json.dumps(inner[0].get("type", {})):
                pass
            continue
        if target is None:
            continue
        tkind = target.get("kind")
        if tkind == "CXXRecordDecl":
            if not target.get("completeDefinition") or "::" in name:
                follow(target)
                continue
            (internal if name.startswith("_") else public).add(("", name))
            record(target, "", not name.startswith("_"))
        elif tkind in ("FunctionDecl", "EnumDecl", "VarDecl"):
            (internal if name.startswith("_") else public).add(("", name))
            for parm in target.get("inner", []) or []:
                if parm.get("kind") == "ParmVarDecl" and parm.get("name"):
                    parameters.add(parm["name"])
            follow(target)
        else:
            follow(target)
    # A name declared only in a template half is internal unless a public
    # header names it; names the site leaves out on purpose are internal too.
    headers = " ".join(Path(src, "lib", d.name, h).read_text(encoding="utf-8")
                       for d in Path(src, "lib").iterdir() if d.is_dir() for h in PUBLIC_HEADERS
                       if Path(src, "lib", d.name, h).exists())
    words = set(re.findall(r"\w+", headers))
    excluded = set()
    for line in Path(src, "docs/Doxyfile.in").read_text(encoding="utf-8").splitlines():
        if line.startswith("EXCLUDE_SYMBOLS"):
            excluded = set(line.split("=", 1)[1].split())
    for scope, name in list(public):
        head = scope.split("::")[0] if scope else name
        if head not in words or name in excluded or any(part in excluded for part in scope.split("::")):
            public.discard((scope, name))
            internal.add((scope, name))
    return public, internal - public, parameters


def xml_entries(xml_dir):
    """(scope, name) -> list of (brief, has example) for every documented entry."""
    entries = {}

    def text(node):
        return "".join(node.itertext()).strip() if node is not None else ""

    for path in Path(xml_dir).glob("*.xml"):
        root = ET.parse(path).getroot()
        for compound in root.iter("compounddef"):
            kind = compound.get("kind")
            cname = text(compound.find("compoundname"))
            if kind in ("class", "struct"):
                scope, _, last = cname.rpartition("::")
                entries.setdefault((scope, last), []).append(
                    (text(compound.find("briefdescription")),
                     compound.find("detaileddescription").find(".//programlisting") is not None))
            scope = cname if kind in ("class", "struct") else ""
            for member in compound.iter("memberdef"):
                name = text(member.find("name"))
                detail = member.find("detaileddescription")
                entries.setdefault((scope, name), []).append(
                    (text(member.find("briefdescription")),
                     detail is not None and detail.find(".//programlisting") is not None))
    return entries


def check_entries(src, docs, clang):
    public, _, _ = declared_names(src, clang)
    if len(public) < 50:
        fail("the headers declare only %d public names: reading them went wrong" % len(public))
    entries = xml_entries(Path(docs, "xml"))
    for scope, name in sorted(public):
        what = scope + "::" + name if scope else name
        found = entries.get((scope, name))
        if not found:
            fail("%s has no entry on the site" % what)
            continue
        for brief, example in found:
            if not brief:
                fail("an entry of %s has no description" % what)
            if not example:
                fail("an entry of %s has no example" % what)


def member_blocks(page):
    """(name, html of its documentation) for each member entry of a class page."""
    text = page.read_text(encoding="utf-8")
    parts = re.split(r'<h2 class="memtitle">', text)[1:]
    for part in parts:
        m = re.search(r'</span>\s*([~\w]+)', part)
        if m:
            yield m.group(1), part


def check_pictures(src, docs):
    html = Path(docs, "html")
    header = Path(src, "lib/graphics/gwindow.h").read_text(encoding="utf-8")
    drawing = set(re.findall(r"\b(?:void|GPoint)\s+((?:draw|fill)\w*)\(", header))
    if len(drawing) < 10:
        fail("found only %d drawing functions in gwindow.h" % len(drawing))
    blank = (html / "blank.png").read_bytes() if (html / "blank.png").exists() else None
    seen = set()
    for name, block in member_blocks(html / "classGWindow.html"):
        if name not in drawing:
            continue
        seen.add(name)
        if "msg_not_implemented" in block:
            continue  # the overloads that can only report that they cannot draw
        pictures = re.findall(r'<img src="([^"]+\.png)"', block)
        if not pictures:
            fail("GWindow::%s shows no picture" % name)
        for picture in pictures:
            data = (html / picture).read_bytes() if (html / picture).exists() else b""
            if not data.startswith(b"\x89PNG"):
                fail("GWindow::%s shows %s, which is not a picture on the site" % (name, picture))
            elif data == blank:
                fail("GWindow::%s shows %s, an empty window" % (name, picture))
    for name in sorted(drawing - seen):
        fail("GWindow::%s has no entry on the GWindow page" % name)


HEADING = re.compile(r"^###\s+(.*?)\s*\{#(msg_\w+)\}\s*$")


def messages_of(src):
    found = []
    for line in Path(src, "docs/messages.md").read_text(encoding="utf-8").splitlines():
        m = HEADING.match(line)
        if m:
            found.append((m.group(1).replace("`", ""), m.group(2)))
    return found


def check_search(src, docs):
    search = Path(docs, "html/search")
    data = {}
    for js in search.glob("all_*.js"):
        body = js.read_text(encoding="utf-8")
        for ident, shown in re.findall(r'\[\s*["\']([^"\']+)["\']\s*,\s*\[\s*["\']((?:[^"\'\\]|\\.)*)["\']', body):
            data.setdefault(htmllib.unescape(shown), []).append(ident)
    index = json.dumps(Path(search, "searchdata.js").read_text(encoding="utf-8"))
    messages = messages_of(src)
    if len(messages) < 30:
        fail("the messages page lists only %d messages" % len(messages))
    for text, _ in messages:
        ids = data.get(text, [])
        for word in re.findall(r"[A-Za-z0-9]+", text):
            key = word.lower()
            if not any(i.startswith(key) for i in ids):
                fail('searching "%s" does not find the message "%s"' % (word, text))
            if key[0] not in index:
                fail("the search index has no files for words starting with %s" % key[0])


def check_messages(src):
    """Every message written in an error call of the library is on the messages page."""
    listed = " ".join(t for t, _ in messages_of(src))
    for path in sorted(Path(src, "lib").rglob("*")):
        if path.suffix not in (".cpp", ".h") or path.parts[-2] == "runtime" and path.name == "error.h":
            continue
        for call in re.findall(r'\berror\((.*?)\);', path.read_text(encoding="utf-8")):
            for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', call):
                piece = literal.replace('\\"', '"').strip(" .(")
                if len(piece) >= 4 and piece not in listed:
                    fail('%s: the message "%s" is not on the messages page' % (path.relative_to(src), piece))


def page_text(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    text = re.sub(r"<script.*?</script>|<style.*?</style>", " ", text, flags=re.S)
    return htmllib.unescape(re.sub(r"<[^>]+>", " ", text))


def check_internals(src, docs, clang):
    public, internal, parameters = declared_names(src, clang)
    # Parameter names of public functions are on the pages by right, and so
    # are the words of the library's messages.
    shown = {n for _, n in public} | parameters
    shown |= set(re.findall(r"\w+", " ".join(t for t, _ in messages_of(src))))
    public_names = shown
    # Short field names such as x or key are words of the pages too; the
    # distinctive ones are looked for.
    hidden = sorted({n for _, n in internal
                     if n not in public_names and (n.startswith("_") or (len(n) >= 6 and re.search(r"[A-Z_]", n)))})
    if "convertFrom" not in hidden or "_errorsAreCatchable" not in hidden:
        fail("the list of internal names misses known ones: %s" % hidden[:20])
    words = re.compile(r"(?<![\w])(%s)(?![\w])" % "|".join(map(re.escape, hidden)))
    html = Path(docs, "html")
    for path in sorted(html.glob("*.html")) + sorted(html.glob("search/*.js")):
        text = path.read_text(encoding="utf-8") if path.suffix == ".js" else page_text(path)
        for name in sorted(set(words.findall(text))):
            fail("%s shows the internal name %s" % (path.relative_to(html), name))


def check_examples(src, docs):
    html = Path(docs, "html")
    page = html / "examples_page.html"
    if not page.exists():
        fail("there is no examples page")
        return
    text = page_text(page)
    raw = page.read_text(encoding="utf-8")
    for example in sorted(Path(src, "examples").rglob("*.cpp")):
        rel = str(example.relative_to(Path(src, "examples")))
        first = example.read_text(encoding="utf-8").splitlines()[0].lstrip("/ ").strip()
        if rel not in text:
            fail("%s has no section on the examples page" % rel)
        if " ".join(first.split()) not in " ".join(text.split()):
            fail("the examples page does not show the source of %s" % rel)
        name = example.stem
        if example.parent.name == "graphics" and 'src="example-%s.png"' % name not in raw:
            fail("the examples page shows no picture of %s" % rel)


def main():
    check, src, docs = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    clang = sys.argv[4] if len(sys.argv) > 4 else "clang++"
    if check == "entries":
        check_entries(src, docs, clang)
    elif check == "pictures":
        check_pictures(src, docs)
    elif check == "search":
        check_search(src, docs)
    elif check == "messages":
        check_messages(src)
    elif check == "internals":
        check_internals(src, docs, clang)
    elif check == "examples":
        check_examples(src, docs)
    else:
        sys.exit("unknown check " + check)
    for line in failures:
        print("FAIL: " + line)
    if failures:
        sys.exit(1)
    print("%s: all good" % check)


if __name__ == "__main__":
    main()
