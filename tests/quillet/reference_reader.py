#!/usr/bin/env python3
"""A plain recursive model of quillet's reader, written independently of the
C++ code, used to produce the expected outputs of the corpus tests.

usage: reference_reader.py DATAFILE   -> prints the console-run stdout, then a
line "--- noconsole ---", then the terminal-run stdout, stderr and status.
"""
import sys
import threading

SPACE = b" \t\n\v\f\r"


class Fail(Exception):
    pass


class Scanner:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.saved = []

    def getc(self):
        if self.pos < len(self.data):
            c = self.data[self.pos]
            self.pos += 1
            return c
        return -1

    def ungetc(self, c):
        if c != -1:
            self.pos -= 1

    def next(self):
        if self.saved:
            return self.saved.pop()
        while True:
            c = self.getc()
            if c == -1 or c not in SPACE:
                break
        if c == -1:
            return b""
        if c in (0x22, 0x27):
            return self.string(c)
        if 0x30 <= c <= 0x39:
            self.ungetc(c)
            return self.number()
        if isword(c):
            tok = bytes([c])
            while True:
                d = self.getc()
                if d == -1:
                    return tok
                if not isword(d):
                    self.ungetc(d)
                    return tok
                tok += bytes([d])
        return bytes([c])

    def string(self, q):
        tok = bytes([q])
        escape = False
        while True:
            c = self.getc()
            if c == -1:
                raise Fail("TokenScanner found unterminated string")
            if c == q and not escape:
                return tok + bytes([q])
            escape = c == 0x5C and not escape
            tok += bytes([c])

    def number(self):
        tok = b""
        state = 0
        while True:
            c = self.getc()
            digit = c != -1 and 0x30 <= c <= 0x39
            ch = chr(c) if c != -1 else ""
            if state == 0:
                state = 1
            elif state == 1:
                if ch == ".":
                    state = 2
                elif ch in ("e", "E"):
                    state = 3
                elif not digit:
                    self.ungetc(c)
                    return tok
            elif state == 2:
                if ch in ("e", "E"):
                    state = 3
                elif not digit:
                    self.ungetc(c)
                    return tok
            elif state == 3:
                if ch in ("+", "-"):
                    state = 4
                elif digit:
                    state = 5
                else:
                    self.ungetc(c)
                    return tok
            elif state == 4:
                if digit:
                    state = 5
                else:
                    # The number keeps its digits and exponent letter; the sign
                    # and this character are read again as tokens of their own.
                    self.ungetc(c)
                    self.pos -= 1
                    return tok[:-1]
            elif state == 5:
                if not digit:
                    self.ungetc(c)
                    return tok
            tok += bytes([c])

    def save(self, tok):
        self.saved.append(tok)


def isword(c):
    return (0x30 <= c <= 0x39) or (0x41 <= c <= 0x5A) or (0x61 <= c <= 0x7A)


def to_integer(tok):
    s = tok.decode("latin-1")
    t = s.strip(" \t\n\v\f\r")
    body = t[1:] if t[:1] in ("+", "-") else t
    if not body or not all("0" <= ch <= "9" for ch in body):
        raise Fail("stringToInteger: Illegal integer format (" + s + ")")
    v = int(t)
    if not (-2**31 <= v <= 2**31 - 1):
        raise Fail("stringToInteger: Illegal integer format (" + s + ")")
    return v


def parse(sc):
    t = sc.next()
    if t == b"":
        return None
    if 0x30 <= t[0] <= 0x39:
        return ("int", to_integer(t))
    if t in (b"true", b"false"):
        return ("bool", t == b"true")
    if t[0] == 0x22:
        return ("str", t)
    if t == b"[":
        items, seen = [], False
        while True:
            t = sc.next()
            if t == b"]":
                return ("arr", items)
            if seen and t != b",":
                raise Fail("Oops!  Commas need to separate elements in a JSON array.")
            if not seen:
                sc.save(t)
            items.append(parse(sc))
            seen = True
    if t == b"{":
        d, seen = {}, False
        while True:
            t = sc.next()
            if t == b"}":
                return ("dict", d)
            if seen and t != b",":
                raise Fail("Oops!  JSON dictionary entries should be comma-delimited.")
            if not seen:
                sc.save(t)
            k = sc.next()
            s = sc.next()
            if s != b":":
                raise Fail("Keys and values should be colon-separated.")
            v = parse(sc)
            seen = True
            d[k] = v
    raise Fail("JSON element type passed to parseJSON not recognized.")


def show(v):
    kind, x = v
    if kind == "int":
        return str(x).encode()
    if kind == "bool":
        return b"true" if x else b"false"
    if kind == "str":
        return x
    if kind == "arr":
        return b"[" + b",".join(show(e) for e in x) + b"]"
    return b"{" + b",".join(k + b":" + show(x[k]) for k in sorted(x)) + b"}"


def run(data, console):
    sc = Scanner(data)
    out = b""
    while True:
        try:
            v = parse(sc)
            if v is None:
                break
            out += show(v) + b"\n"
        except Fail as f:
            if not console:
                return out, b"Error: " + f.args[0].encode("latin-1") + b"\n", 1
            out += f.args[0].encode("latin-1") + b"\n"
    out += b"\nEverything's been read in and printed out.\n"
    return out, b"", 0


def main():
    data = open(sys.argv[1], "rb").read()
    out = sys.stdout.buffer
    console = run(data, True)
    terminal = run(data, False)
    out.write(console[0])
    out.write(b"--- noconsole ---\n")
    out.write(terminal[0])
    out.write(b"--- stderr ---\n")
    out.write(terminal[1])
    out.write(b"--- status %d ---\n" % terminal[2])


if __name__ == "__main__":
    sys.setrecursionlimit(2_000_000)
    threading.stack_size(1 << 29)
    t = threading.Thread(target=main)
    t.start()
    t.join()
