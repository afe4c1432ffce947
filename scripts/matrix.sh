#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The engine on every compiler, standard and standard library it supports:
# each row is a build directory of its own holding the engine, cmdline::config,
# the examples and the engine's own tests (not zorv's), built and tested; then
# the help, manual pages, references, outputs and way back to words of the
# examples `notes` and `bk` are compared across the rows, byte for byte.
#
#   scripts/matrix.sh                 every row
#   scripts/matrix.sh ROW...          those rows (the comparison needs two)
#
# Rows: gcc-cxx20, clang-libstdcxx-cxx20, clang-libstdcxx-cxx23,
# clang-libcxx-cxx20, clang-libcxx-cxx23, gcc-noexcept (C++23, -fno-exceptions),
# and gcc-cxx23 (the default build's, not among the default rows).
# The engine's GoogleTest programs are compiled at -O0 (ZORV_TESTS_UNOPTIMISED),
# the engine and the examples as a tool's build compiles them.
# MATRIX_DIR is where the rows build (build-matrix/), MATRIX_JOBS the jobs of
# each build and test run (2). Each row prints the seconds it took.
# Packages: scripts/setup.sh --matrix.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bash "$source_dir/scripts/setup.sh" --matrix
out=${MATRIX_DIR:-$source_dir/build-matrix}
jobs=${MATRIX_JOBS:-2}
all_rows=(gcc-cxx20 clang-libstdcxx-cxx20 clang-libstdcxx-cxx23 clang-libcxx-cxx20 clang-libcxx-cxx23 gcc-noexcept)
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=("${all_rows[@]}")

gcc=g++-12
clang=clang++-19
# Only these targets are built (zorv's tests name the program, so it stays
# configured, never built): the engine, its tests and the examples. The
# engine's tests: binaries of GoogleTest cases, then the tests ctest runs as
# scripts and compilations (the examples as processes, the compile-time checks).
test_binaries=(tests/cmdline_tests tests/config/cmdline_config_tests tests/utf8_test)
targets=(cmdline cmdline_config notes bk bk_words out_of_memory_tool cmdline_tests cmdline_config_tests utf8_test)
# (The definition check's compile errors, check_fragments_compile, are the
# default build's, on g++ and clang both: C++23 only, and slow.)
ctest_tests='^(example_notes|example_bk|examples_one_include|engine_out_of_memory|record_.*)$'

row_settings() {  # sets compiler, standard, flags, own_gtest for row $1
  own_gtest=no
  case $1 in
    gcc-cxx20) compiler=$gcc standard=20 flags= ;;
    gcc-cxx23) compiler=$gcc standard=23 flags= ;;
    clang-libstdcxx-cxx20) compiler=$clang standard=20 flags= ;;
    clang-libstdcxx-cxx23) compiler=$clang standard=23 flags= ;;
    # Debian's GoogleTest is built against libstdc++: each libc++ row builds
    # its own from Debian's sources (googletest's package), as does the row
    # without exceptions.
    clang-libcxx-cxx20) compiler=$clang standard=20 flags=-stdlib=libc++ own_gtest=yes ;;
    clang-libcxx-cxx23) compiler=$clang standard=23 flags=-stdlib=libc++ own_gtest=yes ;;
    gcc-noexcept) compiler=$gcc standard=23 flags=-fno-exceptions own_gtest=yes ;;
    *) echo "matrix: no row '$1' (rows: ${all_rows[*]} gcc-cxx23)" >&2; exit 2 ;;
  esac
}

build_row() {
  local row=$1 dir=$out/$1
  row_settings "$row"
  local gtest_args=()
  if [ "$own_gtest" = yes ]; then
    cmake -S /usr/src/googletest -B "$dir/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$dir/gtest" \
      -DBUILD_GMOCK=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON >"$dir.log" 2>&1 || return 1
    cmake --build "$dir/gtest-build" -j "$jobs" --target install >>"$dir.log" 2>&1 || return 1
    gtest_args=(-DGTest_DIR="$dir/gtest/lib/cmake/GTest")
  fi
  [ "$own_gtest" = yes ] || : >"$dir.log"
  cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_WERROR=ON \
    -DZORV_BUILD_PROGRAM=ON -DZORV_INSTALL=OFF -DZORV_TESTS_UNOPTIMISED=ON -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_STANDARD="$standard" -DCMAKE_CXX_FLAGS="$flags" "${gtest_args[@]}" >>"$dir.log" 2>&1 || return 1
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}" >>"$dir.log" 2>&1 || return 1
  local binary
  for binary in "${test_binaries[@]}"; do
    "$dir/$binary" --gtest_brief=1 >>"$dir.log" 2>&1 || return 1
  done
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure -R "$ctest_tests" >>"$dir.log" 2>&1 || return 1
}

# What each row's examples say, one file each: help, manual pages, references,
# the configuration template, parsed outputs and bk's way back to words.
record_outputs() {
  local dir=$out/$1 words
  local saved=$dir/outputs
  rm -rf "$saved" || return 1
  mkdir -p "$saved" || return 1
  local notes=$dir/examples/notes/notes bk=$dir/examples/bk/bk bk_words=$dir/tests/examples/bk_words
  "$notes" --help >"$saved/notes.help" || return 1
  for command in add list done; do "$notes" "$command" --help >"$saved/notes.$command.help" || return 1; done
  for kind in man markdown config; do
    SOURCE_DATE_EPOCH=0 NOTES_GENERATE=$kind "$notes" >"$saved/notes.$kind" || return 1
  done
  local notes_lines=("list" "add -p 3 buy milk" "list --all --limit 5 --order oldest" "done 4")
  for words in "${notes_lines[@]}"; do
    # shellcheck disable=SC2086  # the line's words
    XDG_CONFIG_HOME=/nonexistent "$notes" $words >>"$saved/notes.parsed" 2>&1 || true
  done
  BK_REPO=r "$bk" --help >"$saved/bk.help" || return 1
  for command in init backup list prune restore check; do
    BK_REPO=r "$bk" "$command" --help >"$saved/bk.$command.help" || return 1
  done
  for kind in man markdown; do SOURCE_DATE_EPOCH=0 BK_GENERATE=$kind "$bk" >"$saved/bk.$kind" || return 1; done
  local bk_lines=("-r x list" "-r x backup a b --exclude c -c 5" "-vv -r x init" "-r x init --encryption none"
    "-r x prune --keep-daily 3" "-r x restore arch t1 t2 --strip-components 2" "-r x check --verify-data")
  for words in "${bk_lines[@]}"; do
    # shellcheck disable=SC2086  # the line's words
    { env -u BK_REPO -u BK_COMPRESSION "$bk" $words; echo "-- way back:"; "$bk_words" $words; } \
      >>"$saved/bk.parsed" 2>&1 || true
  done
}

mkdir -p "$out"
status=0
built=()
for row in "${rows[@]}"; do
  row_settings "$row"  # an unknown row ends here, before any build
  start=$(date +%s)
  if build_row "$row" && record_outputs "$row"; then
    echo "matrix: $row passed in $(($(date +%s) - start)) s"
    built+=("$row")
  else
    echo "matrix: $row FAILED after $(($(date +%s) - start)) s (log: $out/$row.log)" >&2
    tail -n 30 "$out/$row.log" >&2
    status=1
  fi
done

# The same bytes on every row.
if [ ${#built[@]} -ge 2 ]; then
  reference=${built[0]}
  for row in "${built[@]:1}"; do
    if ! diff -r "$out/$reference/outputs" "$out/$row/outputs" >"$out/$row.diff"; then
      echo "matrix: $row's examples say otherwise than $reference's:" >&2
      head -n 40 "$out/$row.diff" >&2
      status=1
    fi
  done
  [ $status -ne 0 ] || echo "matrix: the examples' outputs are the same on ${built[*]}"
fi
exit $status
