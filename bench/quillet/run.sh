#!/usr/bin/env bash
# Times quillet (NOCONSOLE, output to /dev/null) against a RapidJSON program
# doing the same job, a simdjson program whose output is byte for byte
# quillet's, and `jq -c -S .`, on data files of about SIZE_MB each: two
# generated ones, text-heavy (make_data) and key-heavy (make_records), and
# three real-world ones fetched from the npm registry (real_data.sh). Before
# any timing, the simdjson peer's output must equal quillet's (and, with
# BEFORE=path-to-an-older-quillet, that one's too). Every program runs pinned
# to one core (CPU, default 2), the programs taken in turn, RUNS times (5);
# each figure is a median. Prints MB/s, peak memory against the limit (twice
# the largest value plus 32 MiB) and quillet's speed ratio against each peer,
# by elapsed time and by CPU time (user + system, steadier on a busy machine).
#   bash bench/quillet/run.sh [SIZE_MB] [DATA...]    DATA: make_data make_records mdn caniuse emojibase
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mb=${1:-100}
shift || true
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(make_data make_records mdn caniuse emojibase)
runs=${RUNS:-5}
cpu=${CPU:-2}
build=${BUILD_DIR:-build}
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" --target quillet quillet_make_data quillet_make_records \
  quillet_rapidjson_peer quillet_simdjson_peer >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quillet=$(realpath "$build/app/quillet")
rapidjson=$(realpath "$build/bench/quillet/quillet_rapidjson_peer")
simdjson=$(realpath "$build/bench/quillet/quillet_simdjson_peer")
real=""

measure() {  # appends "seconds peak_kib cpu_seconds" of one run to file $1
  local file=$1
  shift
  taskset -c "$cpu" /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { cat "$work/err"; exit 1; }
  awk '{ print $1, $2, $3 + $4 }' "$work/time" >>"$file"
}
median() {  # the median of file $1: "seconds peak_kib cpu_seconds", each its own median
  for column in 1 2 3; do
    awk -v c=$column '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $0 } END { printf "%s ", v[int((NR + 1) / 2)] }'
  done
  echo
}

data_file() {  # data set -> its file
  case $1 in
  make_data | make_records)
    "$build/bench/quillet/quillet_$1" "$size_mb" "$work/$1.txt"
    echo "$work/$1.txt"
    ;;
  *)
    [ -n "$real" ] || real=$(bash bench/quillet/real_data.sh "$size_mb")
    echo "$real/$1.txt"
    ;;
  esac
}

report() {  # data set
  local set=$1 data
  data=$(data_file "$set")
  rm -rf "$work/run" && mkdir "$work/run"
  ln -s "$data" "$work/run/quillet-data.txt"
  local bytes largest
  bytes=$(stat -L -c %s "$data")
  largest=$(LC_ALL=C awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$data")
  (
    cd "$work/run"
    NOCONSOLE=1 "$quillet" >"$work/quillet.out"
    "$simdjson" quillet-data.txt >"$work/simdjson.out"
    cmp -s "$work/quillet.out" "$work/simdjson.out" || { echo "$set: the simdjson peer's output differs from quillet's"; exit 1; }
    if [ -n "${BEFORE:-}" ]; then
      NOCONSOLE=1 "$BEFORE" >"$work/before.out"
      cmp -s "$work/quillet.out" "$work/before.out" || { echo "$set: quillet's output differs from $BEFORE's"; exit 1; }
    fi
  )
  rm -f "$work"/*.out
  : >"$work/q" && : >"$work/r" && : >"$work/s" && : >"$work/j"
  (
    cd "$work/run"
    for _ in $(seq "$runs"); do
      NOCONSOLE=1 measure "$work/q" "$quillet"
      measure "$work/r" "$rapidjson" quillet-data.txt
      measure "$work/s" "$simdjson" quillet-data.txt
      measure "$work/j" jq -c -S . quillet-data.txt
    done
  )
  read -r qs qm qc < <(median "$work/q")
  read -r rs rm rc < <(median "$work/r")
  read -r ss sm sc < <(median "$work/s")
  read -r js jm jc < <(median "$work/j")
  awk -v set="$set" -v b="$bytes" -v big="$largest" -v runs="$runs" -v qs="$qs" -v qm="$qm" -v qc="$qc" \
    -v rs="$rs" -v rm="$rm" -v rc="$rc" -v ss="$ss" -v sm="$sm" -v sc="$sc" -v js="$js" -v jm="$jm" -v jc="$jc" 'BEGIN {
    mb = b / 1e6
    limit = (2 * big) / 1048576 + 32
    printf "%s, %.1f MB, largest value %.1f MB, median of %d runs:\n", set, mb, big / 1e6, runs
    printf "  quillet:   %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB (limit %.1f MiB: %s)\n", qs, mb / qs, qc,
      qm / 1024, limit, qm / 1024 <= limit ? "within" : "OVER"
    printf "  RapidJSON: %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB\n", rs, mb / rs, rc, rm / 1024
    printf "  simdjson:  %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB\n", ss, mb / ss, sc, sm / 1024
    printf "  jq -c -S:  %6.2f s  %7.1f MB/s  cpu %6.2f s  peak RSS %6.1f MiB\n", js, mb / js, jc, jm / 1024
    printf "  quillet / RapidJSON speed ratio: %.2fx (cpu %.2fx)\n", rs / qs, rc / qc
    printf "  quillet / simdjson speed ratio:  %.2fx (cpu %.2fx)\n", ss / qs, sc / qc
    printf "  quillet / jq speed ratio:        %.2fx (cpu %.2fx)\n", js / qs, jc / qc
  }'
}

for set in "${sets[@]}"; do report "$set"; done
