#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each example is a tool written against the engine's one include: it names
# no other engine header, and compiles with that include alone, free of
# warnings under the strictest flags a tool may build with (the public
# headers are compiled into every tool: a warning in them is the tool's).
# Usage: one_include_test.sh <c++ compiler> "<standard and flags>" <engine include dir> <example main.cpp>...
set -euo pipefail
compiler=$1
read -r -a build_flags <<<"$2"
include_dir=$3
shift 3
warnings=(-Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wsign-conversion -Werror)
status=0
for source in "$@"; do
  others=$(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]cmdline/' "$source" |
           grep -vE '[<"]cmdline/cmdline\.hpp[>"]' || true)
  if [[ -n $others ]]; then
    echo "$source includes engine headers besides cmdline/cmdline.hpp:" >&2
    echo "$others" >&2
    status=1
    continue
  fi
  if ! grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"cmdline/cmdline\.hpp"' "$source"; then
    echo "$source does not include cmdline/cmdline.hpp" >&2
    status=1
    continue
  fi
  if ! "$compiler" "${build_flags[@]}" "${warnings[@]}" -fsyntax-only -I "$include_dir" "$source"; then
    echo "$source does not compile with the one include, free of warnings" >&2
    status=1
  fi
done
exit $status
