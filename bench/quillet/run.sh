#!/usr/bin/env bash
# Times quillet (NOCONSOLE, output to /dev/null) and `jq -c -S .` on the same
# generated ~100 MB data file; prints MB/s for both, the ratio and peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mb=${1:-100}
build=${BUILD_DIR:-build}
cmake --build "$build" -j "$(nproc)" --target quillet quillet_make_data >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/quillet/quillet_make_data" "$size_mb" "$work/quillet-data.txt"
bytes=$(stat -c %s "$work/quillet-data.txt")
quillet=$(realpath "$build/app/quillet")

measure() {  # prints "seconds peak_kib"
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
  cat "$work/time"
}
best() {  # best of three runs
  local best_s="" best_m=""
  for _ in 1 2 3; do
    read -r s m < <(measure "$@")
    if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; best_m=$m; fi
  done
  echo "$best_s $best_m"
}

cd "$work"
read -r qs qm < <(NOCONSOLE=1 best "$quillet")
read -r js jm < <(best jq -c -S . quillet-data.txt)
awk -v b="$bytes" -v qs="$qs" -v qm="$qm" -v js="$js" -v jm="$jm" 'BEGIN {
  mb = b / 1e6
  printf "data file: %.1f MB\n", mb
  printf "quillet:   %6.2f s  %7.1f MB/s  peak RSS %6.1f MiB\n", qs, mb / qs, qm / 1024
  printf "jq -c -S:  %6.2f s  %7.1f MB/s  peak RSS %6.1f MiB\n", js, mb / js, jm / 1024
  printf "quillet / jq speed ratio: %.2fx\n", js / qs
}'
