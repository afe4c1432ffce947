#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# zorv.1 as the linters and man(1) read it, checked against zorv's own help:
# every visible command with its usage line, arguments and options (value
# names included), in the order help lists them, and no hidden command.
#
#   man_page_test.sh PAGE ZORV
set -uo pipefail
page=$1
zorv=$2
export LC_ALL=C.UTF-8
failed=0
problem() { printf 'FAIL: %s\n' "$*" >&2; failed=1; }

for tool in mandoc groff man; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done

lint=$(mandoc -T lint -W warning "$page" 2>&1)
[ -z "$lint" ] || problem "mandoc -T lint -W warning reports:"$'\n'"$lint"
lint=$(groff -man -ww -z "$page" 2>&1)
[ -z "$lint" ] || problem "groff -man -ww -z reports:"$'\n'"$lint"

# Narrow terminals too: no line groff cannot break, no character it lacks.
for width in 40 80; do
  warnings=$(MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "man --warnings at $width columns reports:"$'\n'"$warnings"
done

rendered=$(MANWIDTH=80 man -l "$page" 2>&1) || problem "man -l failed:"$'\n'"$rendered"
too_long=$(grep -n '.\{81,\}' <<<"$rendered")
[ -z "$too_long" ] || problem "lines over 80 columns:"$'\n'"$too_long"

# ---- what help says --------------------------------------------------------

# The help text of a command path ("" for the root, "live start").
help_of() {
  if [ -z "$1" ]; then "$zorv" --help; else "$zorv" help $1; fi
}
# The entries of one help section ("Commands:", "Arguments:", "Options:"):
# each entry's left column, e.g. "setup", "<ID>", "-h, --help", "--timeout <TIMEOUT>".
section_entries() {
  awk -v heading="$1" '
    $0 == heading { on = 1; next }
    on && /^$/ { exit }
    on && /^  [^ ]/ || on && /^      --/ { sub(/^ +/, ""); sub(/  .*/, ""); print }'
}
# Every visible command path below the root, depth first, in help order.
command_paths() {
  local prefix=$1 name
  while read -r name; do
    local path=${prefix:+$prefix }$name
    echo "$path"
    command_paths "$path"
  done < <(help_of "$prefix" | section_entries "Commands:")
}
mapfile -t paths < <(command_paths "")
[ ${#paths[@]} -gt 10 ] || problem "help lists only ${#paths[@]} commands"

# ---- the page --------------------------------------------------------------

# Each command has a subsection headed by its path, in help's order.
mapfile -t headings < <(sed -n 's/^   zorv \(.*\)$/\1/p' <<<"$rendered")
if [ "$(printf '%s\n' "${headings[@]}")" != "$(printf '%s\n' "${paths[@]}")" ]; then
  problem "command subsections differ from help's commands:"$'\n'"$(diff <(printf '%s\n' "${paths[@]}") <(printf '%s\n' "${headings[@]}"))"
fi

# The lines of one subsection (or of a section for the root), left-trimmed.
block_of() {
  if [ -z "$1" ]; then
    awk '/^OPTIONS$/ { on = 1; next } on && /^[A-Z]/ { exit } on' <<<"$rendered"
  else
    awk -v heading="   zorv $1" '$0 == heading { on = 1; next } on && (/^   zorv / || /^[A-Z]/) { exit } on' <<<"$rendered"
  fi | sed 's/^ *//'
}
# True when a line of the block starts with the entry, alone or followed by its text.
has_entry() { awk -v e="$2" '$0 == e || index($0, e " ") == 1 { found = 1 } END { exit !found }' <<<"$1"; }

for path in "" "${paths[@]}"; do
  help=$(help_of "$path")
  block=$(block_of "$path")
  label=${path:-(root)}
  [ -n "$block" ] || { problem "$label: no section in the page"; continue; }
  if [ -n "$path" ]; then
    usage=$(sed -n 's/^Usage: //p' <<<"$help")
    grep -qxF -- "$usage" <<<"$block" || problem "$label: usage line '$usage' missing"
  fi
  while read -r entry; do
    [ -n "$entry" ] || continue
    has_entry "$block" "$entry" || problem "$label: entry '$entry' missing"
  done < <(section_entries "Arguments:" <<<"$help"; section_entries "Options:" <<<"$help")
done

# Hidden commands and hidden aliases: each one a command zorv accepts, none
# in the page. (That help lists none is tested with help itself.)
hidden=(reply signoff stash version-remind hook-subagent-start hook-subagent-stop hook-check hook-idle
        hook-prompt _psyche-wrapper _spine-wrapper _touch-wrapper _echo-commune deliver ask)
for name in "${hidden[@]}"; do
  "$zorv" help "$name" >/dev/null 2>&1 || problem "'$name' is not a command zorv accepts: update this list"
  if grep -qE -- "^ *zorv $name( |$)" <<<"$rendered"; then problem "hidden '$name' appears in the page"; fi
done

# Help texts with backquotes, quotes, angle brackets and non-ASCII
# characters read as written (lines joined, so a wrap does not matter).
joined=$(tr -s ' \n' '  ' <<<"$rendered")
for phrase in \
    'land under `zorvery/<parent>/nested/<id>/`.' \
    '(D-09 "Don'"'"'t ask again" option)' \
    'Source agent ID — must have' \
    'then runs `live start <new_id>`.' \
    'NO_COLOR' 'COLUMNS' 'ZORV_COMPLETE'; do
  grep -qF -- "$phrase" <<<"$joined" || problem "the page does not read: $phrase"
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS 'EXIT STATUS' ENVIRONMENT 'SEE ALSO' VERSION; do
  grep -qx -- "$section" <<<"$rendered" || problem "no $section section"
done

exit $failed
