#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of `zorv hook-check` against the floor: a static C program that
# only returns 0, both run by hyperfine without a shell in one session.
#
#   scripts/startup.sh [runs]     default 5000
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/floor.sh
hyperfine -N --warmup 500 --runs "${1:-5000}" "$floor" "$PWD/build/app/zorv hook-check"
