#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configuration files as a user meets them: the notes example run as a
# process, with files, FIFOs, devices and symlinks in a scratch directory of
# the test's own. Each run is under a timeout, so that a read that never ends
# fails this test rather than hanging.
set -u
notes=$(realpath "$1")
bk=$(realpath "$2")
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/xdg HOME=$scratch/home
unset NOTES_CONFIG
mkdir -p "$XDG_CONFIG_HOME/notes" "$HOME"
usual=$XDG_CONFIG_HOME/notes/config.toml

# expect DESCRIPTION STATUS EXPECTED COMMAND...: the exit status, and the
# start of stdout and stderr together.
expect() {
  local out code
  out=$(timeout 10 "${@:4}" 2>&1); code=$?
  if [ "$code" != "$2" ] || [ "${out#"$3"}" = "$out" ]; then
    echo "FAIL: $1: status $code, output '$out'" >&2
    failures=$((failures + 1))
  fi
}
cannot="error: cannot read the configuration file"

# Files that never end, or are no files: refused by name, at once.
mkfifo "$scratch/fifo"
printf '[list]\nlimit = 5\n' >"$scratch/good.toml"
ln -s /dev/zero "$scratch/zero.toml"
# what (@ the scratch directory);status;expected start (after "cannot read
# ..." when refused): given with --config, then as NOTES_CONFIG, then as the
# usual file through a symlink.
while IFS=';' read -r what status expected; do
  [ -z "$what" ] && continue
  target=${what//@/$scratch}
  [ "$status" = 2 ] && expected="$cannot $expected"
  expect "--config $what" "$status" "${expected//@/$target}" "$notes" list --config "$target"
  expect "NOTES_CONFIG=$what" "$status" "${expected//@/$target}" env NOTES_CONFIG="$target" "$notes" list
  ln -sfn "$target" "$usual"
  expect "the usual file -> $what" "$status" "${expected//@/$usual}" "$notes" list
  # Help and version answer whatever the files are.
  expect "--help, the usual file -> $what" 0 "Keep short notes" "$notes" --help
  expect "--version --config $what" 0 "notes 0.1.0" "$notes" --version --config "$target"
  expect "list --help --config $what" 0 "List notes" "$notes" list --help --config "$target"
  expect "--config $what help list" 0 "List notes" "$notes" --config "$target" help list
  expect "help list, the usual file -> $what" 0 "List notes" "$notes" help list
  rm -f "$usual"
done <<'ROWS'
@/fifo;2;'@': not a regular file (a FIFO)
/dev/zero;2;'@': not a regular file (a character device)
/dev/urandom;2;'@': not a regular file (a character device)
@/zero.toml;2;'@': not a regular file (a character device)
@;2;'@': Is a directory
@/good.toml;0;list limit=5
ROWS

# A FIFO someone writes to is refused all the same, and the writer is not read.
(exec 3>"$scratch/fifo"; sleep 2) &
writer=$!
expect "a FIFO with a writer" 2 "$cannot '$scratch/fifo': not a regular file (a FIFO)" "$notes" list --config "$scratch/fifo"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null

# The size bound: 1 MiB is read, a byte more is not.
{ printf '[list]\nlimit = 6\n#'; head -c $((1048576 - 19)) /dev/zero | tr '\0' x; printf '\n'; } >"$scratch/mib.toml"
expect "a file of 1 MiB" 0 "list limit=6" "$notes" list --config "$scratch/mib.toml"
printf 'x' >>"$scratch/mib.toml"
expect "a file of 1 MiB and a byte" 2 "$cannot '$scratch/mib.toml': larger than the 1 MiB a configuration file may hold" \
  "$notes" list --config "$scratch/mib.toml"
expect "help beside a file too large" 0 "List notes" "$notes" list --help --config "$scratch/mib.toml"

# Bytes of a path or a file reach the terminal escaped: an escape sequence
# and a line break in a directory's name, a C1 CSI in a quoted key that
# toml++'s account of the fault quotes.
odd=$scratch/$'d\e[31m\nx'
mkdir -p "$odd"
printf '[list]\n"a\xc2\x9b" = 5\n"a\xc2\x9b" = 6\n' >"$odd/c.toml"
expect "an odd path and key" 2 "error: invalid configuration file ($scratch/d\\u{1b}[31m\\u{a}x/c.toml:3:" \
  "$notes" list --config "$odd/c.toml"
if "$notes" list --config "$odd/c.toml" 2>&1 | LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]\\|\xc2[\x80-\x9f]'; then
  echo "FAIL: a control byte of a path or key reached the terminal" >&2
  failures=$((failures + 1))
fi

# The usual file when XDG_CONFIG_HOME is unset: ~/.config's, which need not
# exist; a home of "" or "/" or a relative one reads nothing by accident.
expect "no ~/.config/notes/config.toml" 0 "list limit=20" env -u XDG_CONFIG_HOME "$notes" list
mkdir -p "$HOME/.config/notes"
printf '[list]\nlimit = 8\n' >"$HOME/.config/notes/config.toml"
expect "~/.config/notes/config.toml" 0 "list limit=8" env -u XDG_CONFIG_HOME "$notes" list
expect "a relative XDG_CONFIG_HOME" 0 "list limit=8" env XDG_CONFIG_HOME=xdg "$notes" list
# A file under the working directory that a relative home would name.
mkdir -p "$scratch/rel/.config/notes"
printf '[list]\nlimit = 0\n' >"$scratch/rel/.config/notes/config.toml"
cd "$scratch"
for home in "" / rel; do
  expect "HOME='$home'" 0 "list limit=20" env -u XDG_CONFIG_HOME HOME="$home" "$notes" list
done
expect "HOME unset" 0 "list limit=20" env -u XDG_CONFIG_HOME -u HOME "$notes" list
cd - >/dev/null

# A tool that reads no files never looks: a FIFO where its file would be changes nothing.
mkdir -p "$XDG_CONFIG_HOME/bk"
mkfifo "$XDG_CONFIG_HOME/bk/config.toml"
expect "bk beside a FIFO" 0 "bk " "$bk" --version

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
