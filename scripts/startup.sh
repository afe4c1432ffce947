#!/usr/bin/env bash
# Start-up of `zorv hook-check` against the floor: a static C program that
# only returns 0, both run by hyperfine without a shell in one session.
#
#   scripts/startup.sh [runs]     default 5000
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --checks
bash scripts/build.sh >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'int main(void) { return 0; }\n' >"$tmp/return0.c"
cc -O2 -static "$tmp/return0.c" -o "$tmp/return0"
hyperfine -N --warmup 500 --runs "${1:-5000}" "$tmp/return0" "$PWD/build/app/zorv hook-check"
