#!/usr/bin/env bash
# Times quillet (NOCONSOLE, output to /dev/null) against a RapidJSON program
# doing the same job and `jq -c -S .`, on two generated data files of about
# SIZE_MB each: text-heavy (make_data) and key-heavy (make_records). Each
# figure is the median of 5 runs taken in turn; prints MB/s, peak memory and
# quillet's speed ratio against each peer.
#   bash bench/quillet/run.sh [SIZE_MB]
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mb=${1:-100}
runs=${RUNS:-5}
build=${BUILD_DIR:-build}
cmake --build "$build" -j "$(nproc)" --target quillet quillet_make_data quillet_make_records quillet_rapidjson_peer \
  >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quillet=$(realpath "$build/app/quillet")
peer=$(realpath "$build/bench/quillet/quillet_rapidjson_peer")

measure() {  # appends "seconds peak_kib" of one run to file $1
  local file=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
  cat "$work/time" >>"$file"
}
median() {  # the median run of file $1, by time: "seconds peak_kib"
  sort -n "$1" | awk '{ line[NR] = $0 } END { print line[int((NR + 1) / 2)] }'
}

report() {  # shape generator
  local shape=$1 generator=$2
  rm -rf "$work/run" && mkdir "$work/run"
  "$build/bench/quillet/$generator" "$size_mb" "$work/run/quillet-data.txt"
  local bytes
  bytes=$(stat -c %s "$work/run/quillet-data.txt")
  : >"$work/q" && : >"$work/r" && : >"$work/j"
  (
    cd "$work/run"
    for _ in $(seq "$runs"); do
      NOCONSOLE=1 measure "$work/q" "$quillet"
      measure "$work/r" "$peer" quillet-data.txt
      measure "$work/j" jq -c -S . quillet-data.txt
    done
  )
  read -r qs qm < <(median "$work/q")
  read -r rs rm < <(median "$work/r")
  read -r js jm < <(median "$work/j")
  awk -v shape="$shape" -v b="$bytes" -v qs="$qs" -v qm="$qm" -v rs="$rs" -v rm="$rm" -v js="$js" -v jm="$jm" 'BEGIN {
    mb = b / 1e6
    printf "%s data (%s), %.1f MB, median of %d runs:\n", shape, ENVIRON["GEN"], mb, ENVIRON["RUNS_DONE"]
    printf "  quillet:   %6.2f s  %7.1f MB/s  peak RSS %6.1f MiB\n", qs, mb / qs, qm / 1024
    printf "  RapidJSON: %6.2f s  %7.1f MB/s  peak RSS %6.1f MiB\n", rs, mb / rs, rm / 1024
    printf "  jq -c -S:  %6.2f s  %7.1f MB/s  peak RSS %6.1f MiB\n", js, mb / js, jm / 1024
    printf "  quillet / RapidJSON speed ratio: %.2fx\n", rs / qs
    printf "  quillet / jq speed ratio:        %.2fx\n", js / qs
  }'
}

GEN=make_data RUNS_DONE=$runs report text-heavy quillet_make_data
GEN=make_records RUNS_DONE=$runs report key-heavy quillet_make_records
