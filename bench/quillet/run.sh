#!/usr/bin/env bash
# Times quillet (NOCONSOLE, output to /dev/null) against a RapidJSON program
# doing the same job and `jq -c -S .`, on two generated data files of about
# SIZE_MB each: text-heavy (make_data) and key-heavy (make_records). Each
# figure is the median of 5 runs taken in turn; prints MB/s, peak memory and
# quillet's speed ratio against each peer, by elapsed time and by CPU time
# (user + system, steadier on a busy machine).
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

measure() {  # appends "seconds peak_kib cpu_seconds" of one run to file $1
  local file=$1
  shift
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
  awk '{ print $1, $2, $3 + $4 }' "$work/time" >>"$file"
}
median() {  # the median of file $1: "seconds peak_kib cpu_seconds", each its own median
  for column in 1 2 3; do
    awk -v c=$column '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $0 } END { printf "%s ", v[int((NR + 1) / 2)] }'
  done
  echo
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
  read -r qs qm qc < <(median "$work/q")
  read -r rs rm rc < <(median "$work/r")
  read -r js jm jc < <(median "$work/j")
  awk -v shape="$shape" -v b="$bytes" -v qs="$qs" -v qm="$qm" -v rs="$rs" -v rm="$rm" -v js="$js" -v jm="$jm" \
    -v qc="$qc" -v rc="$rc" -v jc="$jc" 'BEGIN {
    mb = b / 1e6
    printf "%s data (%s), %.1f MB, median of %d runs:\n", shape, ENVIRON["GEN"], mb, ENVIRON["RUNS_DONE"]
    printf "  quillet:   %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB\n", qs, mb / qs, qc, qm / 1024
    printf "  RapidJSON: %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB\n", rs, mb / rs, rc, rm / 1024
    printf "  jq -c -S:  %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB\n", js, mb / js, jc, jm / 1024
    printf "  quillet / RapidJSON speed ratio: %.2fx (cpu %.2fx)\n", rs / qs, rc / qc
    printf "  quillet / jq speed ratio:        %.2fx (cpu %.2fx)\n", js / qs, jc / qc
  }'
}

GEN=make_data RUNS_DONE=$runs report text-heavy quillet_make_data
GEN=make_records RUNS_DONE=$runs report key-heavy quillet_make_records
