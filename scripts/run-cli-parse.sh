#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the self-checking parse suite; extra arguments go to it (e.g. --gtest_filter=parse_send*).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/cli_parse "$@"
