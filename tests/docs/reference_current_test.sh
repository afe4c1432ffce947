#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates the manual page and the Markdown reference from the definitions
# and fails when the committed reference (or the page in the build) is stale.
#
#   reference_current_test.sh GEN_DOCS COMMITTED_MD BUILT_PAGE DATE WORK_DIR BUILD_DIR
set -euo pipefail
gen_docs=$1
committed=$2
built_page=$3
date=$4
build=$6

# A directory of this run's own, beside WORK_DIR: two runs at once never share one.
mkdir -p "$(dirname "$5")"
work=$(mktemp -d "$5.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$gen_docs" --man "$work/zorv.1" --date "$date" --markdown "$work/commands.md"

if ! cmp -s "$committed" "$work/commands.md"; then
  diff -u "$committed" "$work/commands.md" | head -60 || true
  echo "FAIL: docs/commands.md does not match the command definitions. Update it with:" >&2
  echo "  cmake --build $build --target update_docs" >&2
  exit 1
fi
if ! cmp -s "$built_page" "$work/zorv.1"; then
  echo "FAIL: $built_page is not what the definitions give; the build did not regenerate it." >&2
  exit 1
fi
