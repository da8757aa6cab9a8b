#!/usr/bin/env bash
# The two release builds of one commit (release_builds.sh) made the same libtarvo.a, byte for byte, and its
# About text carries SOURCE_DATE_EPOCH's date.
# usage: reproducible_test.sh RELEASE_BUILDS_DIR
set -euo pipefail
out=$(realpath "$1")
first=$out/first/lib/libtarvo.a
second=$out/second/lib/libtarvo.a
if ! cmp "$first" "$second"; then
  echo "FAIL: two builds differ; members that differ:"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/1" "$work/2"
  (cd "$work/1" && ar x "$first") && (cd "$work/2" && ar x "$second")
  diff -rq "$work/1" "$work/2" || true
  exit 1
fi
date=$(LC_ALL=C date -u -d "@$(cat "$out/epoch")" '+%b %e %Y')
grep -qaF "Info: Tarvo library built on $date" "$first" || { echo "FAIL: the About date '$date' is not in libtarvo.a"; exit 1; }
echo "libtarvo.a identical in both builds, dated $date"
