# SPDX-License-Identifier: MIT
# Sourced by the start-up scripts: builds the project and the floor they are
# measured against, a static C program that only returns 0, as "$floor" in a
# scratch folder "$tmp" removed on exit.
bash scripts/setup.sh --checks
bash scripts/build.sh >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'int main(void) { return 0; }\n' >"$tmp/return0.c"
cc -O2 -static "$tmp/return0.c" -o "$tmp/return0"
floor=$tmp/return0
