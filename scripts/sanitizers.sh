#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Memory and thread checks:
#   1. the whole test suite built with AddressSanitizer and UBSan (preset asan);
#   2. every parse case at once from 8 threads under ThreadSanitizer (preset tsan);
#   3. valgrind --leak-check=full on cli_parse from the release build.
# Any report fails the script. The sanitized builds carry line tables and
# function names (-g1), what a report's stack shows, which compiles about a
# fifth faster than full debug information.
#
#   scripts/sanitizers.sh [asan|tsan|valgrind]...   default: all three
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --checks

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(asan tsan valgrind)

for step in "${steps[@]}"; do
  case $step in
    asan|tsan)
      echo "== $step"
      cmake --preset "$step" >/dev/null
      cmake --build --preset "$step"
      ctest --preset "$step"
      ;;
    valgrind)
      echo "== valgrind cli_parse"
      bash scripts/build.sh
      valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
        ./build/cli_parse --gtest_brief=1
      ;;
    *)
      echo "usage: $0 [asan|tsan|valgrind]..." >&2
      exit 2
      ;;
  esac
done
