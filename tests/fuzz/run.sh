#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan, in build-fuzz/) and runs
# each for a while, in parallel, one core each. Fails when any target finds
# something; the input is kept in build-fuzz/findings/.
#   bash tests/fuzz/run.sh [SECONDS_PER_TARGET [TARGET...]]
# The committed seeds in tests/fuzz/corpus/ are copied into build-fuzz/corpus/,
# which grows between runs; FUZZ_JOBS sets how many run at once.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh
seconds=${1:-600}
shift || true
out=${FUZZ_DIR:-build-fuzz}
all=(scanner_fuzz strlib_fuzz color_fuzz font_fuzz lexicon_file_fuzz json_reader_fuzz image_fuzz)
targets=("${@:-${all[@]}}")
jobs=${FUZZ_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}

cmake --preset fuzz -B "$out" >/dev/null
cmake --build "$out" -j "$jobs" --target "${targets[@]}" lexicon-compile >"$out/build.log" 2>&1 ||
  { tail -n 50 "$out/build.log" >&2; exit 1; }

declare -A max_len=([scanner_fuzz]=4096 [strlib_fuzz]=256 [color_fuzz]=64 [font_fuzz]=256
                    [lexicon_file_fuzz]=204800 [json_reader_fuzz]=65536 [image_fuzz]=65536)

# Word graphs made by lexicon-compile, from a few words up to about 200 KB.
seed_graphs() {
  local dir=$out/corpus/lexicon_file_fuzz words=/usr/share/dict/words n
  [ -r "$words" ] || return 0
  for n in 20 500 5000 20000; do
    grep -m "$n" -E '^[a-z]+$' "$words" > "$out/words-$n.txt"
    "$out/tools/lexicon-compile/lexicon-compile" "$out/words-$n.txt" "$dir/graph-$n.dat" >/dev/null
  done
}

mkdir -p "$out/logs" "$out/findings"
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  cp -n tests/fuzz/corpus/"$t"/* "$out/corpus/$t/" 2>/dev/null || true
done
[[ " ${targets[*]} " == *" lexicon_file_fuzz "* ]] && seed_graphs
suite=../shared/corpus/jsontestsuite/test_parsing
if [ -d "$suite" ] && [[ " ${targets[*]} " == *" json_reader_fuzz "* ]]; then
  cp -n "$suite"/* "$out/corpus/json_reader_fuzz/" 2>/dev/null || true
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp
export QT_QPA_PLATFORM=offscreen

run_one() {
  local t=$1 rc=0
  "$out/fuzzers/$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" >"$out/logs/$t.log" 2>&1 || rc=$?
  local done_line
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$out/logs/$t.log" | tail -1 || true)
  local runs cov
  runs=$(sed -n "s/^#\([0-9]*\).*/\1/p" <<<"$done_line")
  cov=$(sed -n 's/.*DONE[[:space:]]*cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  if [ "$rc" -eq 0 ]; then
    printf '%-18s ok     runs %10s  cov %6s\n' "$t" "${runs:-?}" "${cov:-?}"
  else
    printf '%-18s FAILED (status %d), see %s\n' "$t" "$rc" "$out/logs/$t.log"
  fi
  echo "$rc" >"$out/logs/$t.rc"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
  [ "$(cat "$out/logs/$t.rc")" -eq 0 ] || failed=1
done
[ "$failed" -eq 0 ] || { echo "fuzzing found a fault; inputs in $out/findings/" >&2; exit 1; }
