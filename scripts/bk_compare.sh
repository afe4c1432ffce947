#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bk on the engine against bk written with CLI11: code lines of each main
# file, both formatted alike with the project's .clang-format (blank and
# comment-only lines left out), the time to compile each main file, the size
# of each program once stripped, and the instructions of one run of
# `bk -v backup a b -c 5 --dry-run` (callgrind, the whole process) above a
# dynamically linked `return 0` on the same shared libraries.
#
# bk is built as a tool on the engine is (cmdline::cmdline); the peer as
# CLI11's users build it: -O2, no section flags, no --gc-sections.
#
#   scripts/bk_compare.sh      uses (and configures if needed) BUILD_DIR, default build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
engine=$root/examples/bk/main.cpp
peer=$root/bench/bk_cli11/main.cpp
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

stripped_size() {
  local target=$1 file=$2
  cmake --build "$build" --target "$target" >/dev/null
  strip -o "$build/$target.stripped" "$build/$file"
  stat -c %s "$build/$target.stripped"
}

count_lines() { (cd "$root" && clang-format "$1") | grep -cv '^\s*\(//.*\)\?$'; }

# Seconds to compile one object of a target from scratch, as the build compiles it.
compile_time() {
  local target=$1 object=$2 start end
  cmake --build "$build" --target "$target" >/dev/null
  rm -f "$build/$object"
  start=$(date +%s.%N)
  cmake --build "$build" --target "$target" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# Instructions of one whole run of a program (callgrind's total).
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$@" >/dev/null 2>"$tmp/vg.err" ||
    { cat "$tmp/vg.err" >&2; return 1; }
  awk '/^summary:/ { print $2 }' "$tmp/cg.out"
}

# A `return 0` linked against the shared libraries bk loads, so that the
# difference is bk's own start-up and work.
floor_instructions() {
  printf 'int main() { return 0; }\n' >"$tmp/return0.cpp"
  "${CXX:-c++}" -O2 "$tmp/return0.cpp" -o "$tmp/return0" -Wl,--no-as-needed -lstdc++ -lm
  instructions "$tmp/return0"
}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
printf '%-26s %6s %10s %15s\n' file lines "compile s" "stripped bytes"
printf '%-26s %6s %10s %15s\n' examples/bk/main.cpp "$(count_lines "$engine")" \
  "$(compile_time bk examples/bk/CMakeFiles/bk.dir/main.cpp.o)" "$(stripped_size bk examples/bk/bk)"
targets=$(cmake --build "$build" --target help)
if grep -q '^bk_cli11' <<<"$targets"; then
  printf '%-26s %6s %10s %15s\n' bench/bk_cli11/main.cpp "$(count_lines "$peer")" \
    "$(compile_time bk_cli11 bench/CMakeFiles/bk_cli11.dir/bk_cli11/main.cpp.o)" "$(stripped_size bk_cli11 bench/bk_cli11)"
else
  printf '%-26s %6s %10s %15s\n' bench/bk_cli11/main.cpp "$(count_lines "$peer")" "(no CLI11)" -
fi

if command -v valgrind >/dev/null; then
  floor=$(floor_instructions)
  bk=$(BK_REPO=r instructions "$build/examples/bk/bk" -v backup a b -c 5 --dry-run)
  echo
  printf 'bk -v backup a b -c 5 --dry-run: %s instructions, %s above a dynamic return 0 (%s)\n' \
    "$bk" $((bk - floor)) "$floor"
else
  echo "valgrind is missing: no start-up figure" >&2
fi
