#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a
# while: quillet's reader seeded with the JSON parsing corpus, and the word-list
# loader seeded with small graph and text files.
#   bash tests/fuzz/run.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=${FUZZ_DIR:-build-fuzz}
mkdir -p "$out/json-corpus" "$out/lexicon-corpus"
flags=(-std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Ilib -Iapp)
library=(lib/error.cpp lib/strlib.cpp lib/tokenscanner.cpp lib/lexicon.cpp lib/lexiconiterator.cpp
         lib/lexiconfile.cpp lib/lexicongraph.cpp lib/lexiconbuild.cpp)
clang++ "${flags[@]}" tests/fuzz/json_reader_fuzz.cpp app/jsonparse.cpp app/jsonprint.cpp "${library[@]}" -o "$out/json_reader_fuzz"
clang++ "${flags[@]}" tests/fuzz/lexicon_file_fuzz.cpp "${library[@]}" -o "$out/lexicon_file_fuzz"

seeds=../shared/corpus/jsontestsuite/test_parsing
[ -d "$seeds" ] && cp -n "$seeds"/* "$out/json-corpus/" 2>/dev/null || true
cp -n examples/quillet-data.txt "$out/json-corpus/" 2>/dev/null || true
printf 'DAWG 0 12 \x00\x00\x02\x41\x00\x00\x00\x62\x00\x00\x00\x62' > "$out/lexicon-corpus/example.dat"
printf 'Cat\nDOG\n\nab\r\n' > "$out/lexicon-corpus/words.txt"

"$out/json_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -artifact_prefix="$out/" "$out/json-corpus"
"$out/lexicon_file_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/" "$out/lexicon-corpus"
