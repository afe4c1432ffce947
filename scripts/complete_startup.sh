#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One tab-completion query (one zorv process answering bash's call-back for
# `zorv poll x --<TAB>`) against the floor: a static C program that only
# returns 0, both run by hyperfine without a shell. The two alternate in
# short rounds, so that a shared machine's changing load falls on both; the
# figure is the median over the rounds of the ratio of the medians.
#
#   scripts/complete_startup.sh [rounds] [runs per round]     default 10 500
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/floor.sh
rounds=${1:-10}
for ((round = 1; round <= rounds; round++)); do
  # The variable reaches both programs; the C one ignores it.
  ZORV_COMPLETE=bash hyperfine -N --style none --warmup 100 --runs "${2:-500}" --export-csv "$tmp/round.csv" \
    "$floor" "$PWD/build/app/zorv -- 'zorv poll x --'" >/dev/null 2>&1
  # Columns: command,mean,stddev,median,...; row 2 the floor, row 3 zorv.
  awk -F, -v round="$round" 'NR == 2 { floor = $4 } NR == 3 {
      printf "round %d: floor %.3f ms, query %.3f ms, ratio %.3f\n", round, floor * 1000, $4 * 1000, $4 / floor }' \
    "$tmp/round.csv"
done | tee "$tmp/rounds.txt"
sort -t' ' -k10 -n "$tmp/rounds.txt" | awk '{ r[NR] = $10 } END {
  m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "median ratio over %d rounds: %.2f (lowest %.2f, highest %.2f)\n", NR, m, r[1], r[NR] }'
