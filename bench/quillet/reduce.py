#!/usr/bin/env python3
"""Rewrites JSON files as reduced JSON, one value a line, repeated in turn to a size.

null becomes false; decimals, negative numbers and integers of 2^31 or more
become strings holding their text. Keys keep their order; a repeated key
keeps its last value.

  reduce.py MEGABYTES OUTFILE INFILE...
"""
import json
import sys

INT_LIMIT = 2**31


def reduced_int(text):
    if text.startswith("-"):
        return text
    value = int(text)
    return value if value < INT_LIMIT else text


def without_nulls(value):
    # An explicit stack, so deep values need no deep recursion.
    stack = [value]
    while stack:
        node = stack.pop()
        if isinstance(node, dict):
            items = node.items()
        elif isinstance(node, list):
            items = enumerate(node)
        else:
            continue
        for key, member in list(items):
            if member is None:
                node[key] = False
            elif isinstance(member, (dict, list)):
                stack.append(member)
    return False if value is None else value


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: reduce.py MEGABYTES OUTFILE INFILE...")
    target = int(sys.argv[1]) * 1000 * 1000
    lines = []
    for name in sys.argv[3:]:
        with open(name, encoding="utf-8") as f:
            value = json.load(f, parse_int=reduced_int, parse_float=str)
        text = json.dumps(without_nulls(value), ensure_ascii=False, separators=(",", ":"))
        lines.append(text.encode("utf-8", "surrogatepass") + b"\n")
    written = 0
    with open(sys.argv[2], "wb") as out:
        while written < target:
            for line in lines:
                out.write(line)
                written += len(line)
                if written >= target:
                    break


if __name__ == "__main__":
    main()
