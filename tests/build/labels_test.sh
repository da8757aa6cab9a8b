#!/usr/bin/env bash
# Every test of a build carries exactly one known label, so that `ctest -L`/`-LE` subsets miss none.
# usage: labels_test.sh BUILD_DIR LABEL...
set -euo pipefail
build_dir=$1
shift
known=$(printf '%s\n' "$@" | jq -R . | jq -s .)
listing=$(ctest --test-dir "$build_dir" --show-only=json-v1)
bad=$(jq -r --argjson known "$known" '
  .tests[]
  | {name, labels: ([.properties[]? | select(.name == "LABELS") | .value[]])}
  | select((.labels | length) != 1 or ((.labels[0]) as $l | $known | index($l) | not))
  | "\(.name): \(.labels | join(",") | if . == "" then "no label" else . end)"' <<<"$listing")
if [ -n "$bad" ]; then
  echo "tests without exactly one of the labels $*:"
  echo "$bad"
  exit 1
fi
echo "labels ok"
