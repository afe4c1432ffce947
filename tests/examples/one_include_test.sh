#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each example is a tool written against the engine's one include: it names
# no other engine header, and compiles with that include alone.
# Usage: one_include_test.sh <c++ compiler> <engine include dir> <example main.cpp>...
set -euo pipefail
compiler=$1
include_dir=$2
shift 2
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
  if ! "$compiler" -std=c++23 -fsyntax-only -I "$include_dir" "$source"; then
    echo "$source does not compile with the one include" >&2
    status=1
  fi
done
exit $status
