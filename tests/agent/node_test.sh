#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one of the agent interface's node tests against the built tools:
#   node_test.sh WORKDIR TEST.mjs NOTES BK ZORV KIT
# The npm packages come from the committed lock file (npm ci into WORKDIR,
# once per change of the lock file). Without node or npm, or when the
# registry cannot be reached, the test is skipped (status 77), saying why.
set -euo pipefail
here=$(cd "${0%/*}" && pwd)
work=$1 test=$2
shift 2
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "skipped: node and npm are not installed (scripts/setup.sh installs them)"
  exit 77
fi
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$work/"
if ! cmp -s "$here/package-lock.json" "$work/node_modules/.installed-lock" 2>/dev/null; then
  if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
    echo "skipped: npm ci could not install the pinned packages (is the npm registry reachable?)"
    exit 77
  fi
  cp "$here/package-lock.json" "$work/node_modules/.installed-lock"
fi
export AGENT_NOTES=$1 AGENT_BK=$2 AGENT_ZORV=$3 AGENT_KIT=$4
cd "$work"
exec node --test --test-reporter=spec "$test"
