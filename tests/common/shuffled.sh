#!/usr/bin/env bash
# Runs a GoogleTest program with its tests shuffled, once for each of five seeds.
# usage: shuffled.sh PROGRAM
set -uo pipefail
program=$1
for seed in 1 2 3 4 5; do
  if ! "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1; then
    echo "FAIL: $(basename "$program") with --gtest_shuffle --gtest_random_seed=$seed" >&2
    exit 1
  fi
done
