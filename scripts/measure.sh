#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Per-call cost of zorv::Cli::parse_args over every cli_parse case vector:
# instructions (callgrind, differencing two iteration counts so that start-up
# cancels out) and heap allocations (counting operator new in count_parse).
#
#   scripts/measure.sh            build if needed, then print the table
#   scripts/measure.sh --scale    also run scale_bench and print t(100k)/t(10k), and
#                                 definition_scale_bench: the time per word against
#                                 definitions of 10, 100 and 200 subcommands
#
# Environment: BUILD_DIR (default build-bench in the project), LOW/HIGH iteration
# counts (default 10/110), NO_BUILD=1 to use the binaries as they are.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
low=${LOW:-10}
high=${HIGH:-110}
scale=0
for arg in "$@"; do
  case $arg in
    --scale) scale=1 ;;
    *) echo "usage: $0 [--scale]" >&2; exit 2 ;;
  esac
done

# Targets the figures are compared against.
target_median_ir=3972
target_median_allocs=2
target_worst_ratio=2

if [[ ${NO_BUILD:-0} != 1 ]]; then
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_WERROR=ON >/dev/null
  fi
  targets=(count_parse)
  [[ $scale == 1 ]] && targets+=(scale_bench definition_scale_bench)
  cmake --build "$build" --target "${targets[@]}" >/dev/null
fi

bin=$build/bench/count_parse
command -v valgrind >/dev/null || { echo "valgrind is required" >&2; exit 1; }
[[ -x $bin ]] || { echo "missing $bin" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Total instructions of one run: the "summary:" line of callgrind's output.
instructions() {
  local name=$1 n=$2 out=$tmp/cg.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bin" "$name" "$n" >/dev/null 2>"$tmp/vg.err" || {
    cat "$tmp/vg.err" >&2
    return 1
  }
  awk '/^summary:/ { print $2 }' "$out"
}

# name <tab> instructions per call <tab> allocations per call <tab> bytes per call
rows=$tmp/rows
: >"$rows"
while read -r name; do
  alloc=$("$bin" "$name" 1000)
  if [[ $alloc == no-parse ]]; then
    printf '%s\t-\t-\t-\n' "$name" >>"$rows"
    continue
  fi
  ir_low=$(instructions "$name" "$low")
  ir_high=$(instructions "$name" "$high")
  read -r allocs bytes <<<"$alloc"
  awk -v n="$name" -v a="$ir_low" -v b="$ir_high" -v d=$((high - low)) -v al="$allocs" -v by="$bytes" \
    'BEGIN { printf "%s\t%.0f\t%s\t%s\n", n, (b - a) / d, al, by }' >>"$rows"
done < <("$bin" --list)

# Case rows are those before the extras; the harness lists the extras
# (error_*) and build_command after the 48 cases.
awk -F'\t' -v tm="$target_median_ir" -v ta="$target_median_allocs" -v tr="$target_worst_ratio" '
  function median(arr, n,   i, j, t, s) {
    for (i = 1; i <= n; ++i) s[i] = arr[i]
    for (i = 2; i <= n; ++i) { t = s[i]; for (j = i - 1; j >= 1 && s[j] > t; --j) s[j + 1] = s[j]; s[j + 1] = t }
    return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
  }
  BEGIN { printf "%-42s %12s %8s %10s\n", "vector", "instr/call", "allocs", "bytes"; }
  {
    printf "%-42s %12s %8s %10s\n", $1, $2, $3, $4
    if ($2 == "-" || $1 ~ /^error_/ || $1 == "build_command") next
    ++n; ir[n] = $2; al[n] = $3
    if ($2 + 0 > wir) { wir = $2 + 0; wirn = $1 }
    if ($3 + 0 > wal) { wal = $3 + 0; waln = $1 }
  }
  END {
    mir = median(ir, n); mal = median(al, n)
    print ""
    printf "over %d case vectors (a case without a parse call is left out)\n", n
    printf "instructions: median %.0f, worst %.0f (%s), worst/median %.2f\n", mir, wir, wirn, wir / mir
    printf "allocations:  median %.2f, worst %.2f (%s), worst/median %.2f\n", mal, wal, waln, (mal ? wal / mal : 0)
    printf "targets: median instr <= %d: %s; median allocs <= %d: %s; no vector above %dx median: instr %s, allocs %s\n",
      tm, (mir <= tm ? "met" : "MISSED"), ta, (mal <= ta ? "met" : "MISSED"), tr,
      (wir <= tr * mir ? "met" : "MISSED"), (wal <= tr * mal ? "met" : "MISSED")
  }' "$rows"

if [[ $scale == 1 ]]; then
  echo
  echo "scale_bench (CPU time):"
  csv=$tmp/scale.csv
  "$build/bench/scale_bench" --benchmark_format=csv >"$csv" 2>/dev/null
  awk -F',' '
    NR > 1 {
      gsub(/"/, "", $1)
      printf "  %-36s %14.1f %s\n", $1, $4, $5
      split($1, part, "/")
      if (part[2] == "10000") t10[part[1]] = $4
      if (part[2] == "100000") t100[part[1]] = $4
    }
    END {
      for (b in t100) if (t10[b] > 0) printf "  %s: t(100000)/t(10000) = %.2f (linear ~ 10)\n", b, t100[b] / t10[b]
    }' "$csv"
fi

if [[ $scale == 1 ]]; then
  echo
  echo "definition_scale_bench (CPU time per word read, median of 5; 50 options per subcommand):"
  csv=$tmp/definition.csv
  "$build/bench/definition_scale_bench" --benchmark_format=csv --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true >"$csv" 2>/dev/null
  awk -F',' '
    { gsub(/"/, "") }
    NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
    $1 !~ /_median$/ { next }
    {
      sub(/_median$/, "", $1)
      split($1, part, "/")
      t = $col["cpu_time"] / $col["words"]
      printf "  %-24s %10.1f ns/word\n", $1, t
      per[part[1], part[2]] = t
      kinds[part[1]] = 1
    }
    END {
      for (k in kinds) if (per[k, 10] > 0)
        printf "  %s: t(200)/t(10) = %.2f (cost linear in subcommands ~ 20, all log n ~ %.2f)\n", k, per[k, 200] / per[k, 10], log(200) / log(10)
    }' "$csv"
fi
