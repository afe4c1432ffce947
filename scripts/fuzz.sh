#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in a build directory of its own and
# fuzzes, each for a bounded time: parse_fuzz the grammar, starting from the
# committed corpus; definition_fuzz the engine on definitions it generates;
# record_fuzz the example tool's records written back to words; config_fuzz
# configuration files beside command lines. New inputs go to a temporary
# directory, never into fuzz/corpus/. Exits
# non-zero when the fuzzer finds a crash or a broken invariant; the input that
# did it is printed and kept in the artifacts directory.
#
#   scripts/fuzz.sh [seconds]        default 60
#
# Environment:
#   FUZZ_CXX          clang++ to build with (default: the newest clang++ found
#                     whose standard library has <expected>)
#   FUZZ_BUILD_DIR    build directory (default: build-fuzz in the project, so a
#                     cache left in a shared temp dir by another checkout never
#                     clashes with this one)
#   FUZZ_JOBS         fuzzing processes (default 1; more uses libFuzzer's fork mode)
#   FUZZ_ARTIFACTS    where crashing inputs are written (default: a temp dir)
#   FUZZ_KEEP_CORPUS  directory that receives the new inputs (default: a temp dir, removed)
#   FUZZ_ARGS         extra libFuzzer options
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
tmp=${TMPDIR:-/tmp}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

# libstdc++ 12's <expected> needs a clang that reports C++20 concepts in
# full; clang 14 does not, so look for a newer one first.
has_expected() {
  printf '#include <expected>\nstd::expected<int, int> e{1};\nint main() { return *e - 1; }\n' |
    "$1" -std=c++2b -x c++ - -fsyntax-only >/dev/null 2>&1
}
cxx=${FUZZ_CXX:-}
if [ -z "$cxx" ]; then
  for candidate in clang++-21 clang++-20 clang++-19 clang++-18 clang++-17 clang++-16 clang++; do
    if command -v "$candidate" >/dev/null && has_expected "$candidate"; then
      cxx=$candidate
      break
    fi
  done
fi
if [ -z "$cxx" ]; then
  echo "fuzz.sh: no clang++ with std::expected found (Debian: apt-get install clang-19 libclang-rt-19-dev)" >&2
  exit 2
fi

echo "fuzz.sh: building parse_fuzz, definition_fuzz, record_fuzz, call_fuzz and config_fuzz with $cxx in $build"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORV_FUZZ=ON -DZORV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target parse_fuzz definition_fuzz record_fuzz config_fuzz call_fuzz

new_inputs=${FUZZ_KEEP_CORPUS:-}
cleanup_dirs=()
if [ -z "$new_inputs" ]; then
  new_inputs=$(mktemp -d "$tmp/zorv-fuzz-corpus.XXXXXX")
  cleanup_dirs+=("$new_inputs")
fi
mkdir -p "$new_inputs" "$new_inputs/definitions"
artifacts=${FUZZ_ARTIFACTS:-$(mktemp -d "$tmp/zorv-fuzz-artifacts.XXXXXX")}
mkdir -p "$artifacts"
trap 'rm -rf "${cleanup_dirs[@]}"' EXIT

mode=()
if [ "$jobs" -gt 1 ]; then
  mode=(-fork="$jobs")
fi

echo "fuzz.sh: fuzzing for ${seconds}s each; crashes go to $artifacts/"

# One fuzzer for the time given: the first directory after the options
# receives new inputs, a later one (a committed corpus) is only read. On a
# failure the kept inputs are shown and the script stops with its status.
run_fuzzer() {
  local name=$1 max_len=$2 hint=$3
  shift 3
  echo "fuzz.sh: $name for ${seconds}s"
  local status
  set +e
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 ${FUZZ_ARGS:-} "$@"
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "fuzz.sh: $name failed with status $status${hint:+ ($hint)}" >&2
    for f in "$artifacts"/*; do
      [ -e "$f" ] || continue
      echo "--- $f" >&2
      od -An -c "$f" | head -20 >&2
    done
    exit "$status"
  fi
  echo "fuzz.sh: $name: no crash in ${seconds}s"
}

# The grammar, from the committed corpus, with the grammar's words as a dictionary.
run_fuzzer parse_fuzz 4096 "" "${mode[@]}" -dict="$root/fuzz/zorv.dict" "$new_inputs" "$root/fuzz/corpus"

# The engine on definitions the fuzzer makes; it starts from nothing, as its
# inputs are read against the tree they build.
run_fuzzer definition_fuzz 512 "run the kept input with DEFINITION_FUZZ_SHOW=1 to see its tree" \
  "$new_inputs/definitions"

# Records on the example tool's definition, with an environment of the
# fuzzer's making; it starts from nothing, as definition_fuzz does.
mkdir -p "$new_inputs/records"
run_fuzzer record_fuzz 64 "run the kept input with RECORD_FUZZ_SHOW=1 to see the words written back" \
  "$new_inputs/records"

mkdir -p "$new_inputs/calls" && run_fuzzer call_fuzz 512 "run the kept input with CALL_FUZZ_SHOW=1" "$new_inputs/calls"

# Configuration files beside command lines, from the seeds in fuzz/config_corpus.
mkdir -p "$new_inputs/config"
run_fuzzer config_fuzz 2048 "" "$new_inputs/config" "$root/fuzz/config_corpus"
