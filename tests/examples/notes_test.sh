#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The notes example as a user meets it: each row runs the program and checks
# its exit status and the start of what it printed on stdout or stderr.
set -u
notes=$1
failures=0
# The settings notes reads are the test's own: none until the rows below the table write them.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch
unset NOTES_CONFIG

# status;stream;expected start of the output;arguments (tab-separated)
while IFS=';' read -r status stream expected args; do
  [ -z "$status" ] && continue
  IFS=$'\t' read -r -a argv <<<"$args"
  out=$("$notes" "${argv[@]}" 2>/tmp/notes_err.$$); code=$?
  err=$(cat /tmp/notes_err.$$)
  text=$out; [ "$stream" = err ] && text=$err
  other=$err; [ "$stream" = err ] && other=$out
  if [ "$code" != "$status" ] || [ "${text#"$expected"}" = "$text" ] || [ -n "$other" ]; then
    echo "FAIL: notes ${argv[*]}: status $code, stdout '$out', stderr '$err'" >&2
    failures=$((failures + 1))
  fi
done <<'ROWS'
0;out;add priority=3 text=[buy|milk|--now];add	-p	3	buy	milk	--now
0;out;add priority=3 text=[x];add	--priority=3	x
0;out;add tag=home text=[x];new	-t	home	x
0;out;add text=[-x];add	--	-x
0;out;list limit=20;list
0;out;list all limit=5;list	--all	--limit	5
0;out;list done limit=20;list	--done
0;out;list limit=20 order=oldest;list	--order	oldest
0;out;done id=7;done	7
0;out;notes 0.1.0;--version
0;out;Add a note;help	add
0;out;Add a note;new	--help
2;err;Keep short notes from the command line;
2;err;error: the argument '--all' cannot be used with '--done';list	--all	--done
2;err;error: the argument '--limit <LIMIT>' cannot be used multiple times;list	--limit	5	--limit	6
0;out;list done limit=20;list	--no-all	--done
0;out;list all limit=20;list	--done	--no-done	--all
2;err;error: invalid value 'x' for '--priority <PRIORITY>';add	-p	x	y
2;err;error: invalid value '0' for '--limit <LIMIT>': expected an integer from 1 to 1000;list	--limit	0
2;err;error: invalid value '0' for '<ID>': expected a note's number, from 1 up;done	0
2;err;error: invalid value '4294967296' for '<ID>';done	4294967296
2;err;error: the following required argument was not provided: <ID>;done
2;err;error: unrecognized subcommand 'lst';lst
2;err;error: unexpected argument '--version' found;list	--version
2;err;error: a subcommand is required but one was not provided;--
ROWS
rm -f /tmp/notes_err.$$

# The hidden alias parses but is never listed.
if "$notes" --help | grep -qw new; then
  echo "FAIL: the hidden alias 'new' is listed in help" >&2
  failures=$((failures + 1))
fi
# The front end's other answers come with the one call in main: completion
# under NOTES_COMPLETE, the manual page and the reference under NOTES_GENERATE.
check() {  # check DESCRIPTION COMMAND...: the command succeeds
  if ! "${@:2}" >/dev/null 2>&1; then
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
  fi
}
check "range note" bash -c '[[ $("$0" list --help) == *"[default: 20] [range: 1..=1000]"* ]]' "$notes"
check "bash script" bash -c '[[ $(NOTES_COMPLETE=bash "$0") == *"complete -F _notes notes"* ]]' "$notes"
check "tag values" bash -c '[[ $(NOTES_COMPLETE=zsh "$0" -- add --tag w) == *work* ]]' "$notes"
check "manual page" bash -c \
  '[[ $(SOURCE_DATE_EPOCH=0 NOTES_GENERATE=man "$0") == ".TH \"NOTES\" \"1\" \"1970-01-01\" \"notes 0.1.0\""* ]]' "$notes"
check "manual lints" bash -c 'NOTES_GENERATE=man "$0" | mandoc -T lint -W warning' "$notes"
check "environment" bash -c '[[ $(NOTES_GENERATE=markdown "$0") == *"- \`NOTES_COMPLETE\`: When set to bash"* ]]' "$notes"
check "unknown shell" bash -c '! NOTES_COMPLETE=tcsh "$0" 2>/dev/null' "$notes"

# Settings from configuration files, in the scratch XDG_CONFIG_HOME.
mkdir -p "$scratch/notes"
printf '[list]\nlimit = 50\n' >"$scratch/notes/config.toml"
printf '[list]\nlimit = 9\norder = "oldest"\n' >"$scratch/other.toml"
expect() {  # expect DESCRIPTION STATUS EXPECTED COMMAND...: the status, and stdout and stderr together
  local out code
  out=$("${@:4}" 2>&1); code=$?
  if [ "$code" != "$2" ] || [ "$out" != "$3" ]; then
    echo "FAIL: $1: status $code, output '$out'" >&2
    failures=$((failures + 1))
  fi
}
again() {  # again LIMIT [WORDS...]: the line `list` writes back
  echo "again: notes list ${2:---no-all --no-done} --limit=$1 --order=${3:-newest}"
}
expect "the file's limit" 0 "list limit=50
$(again 50)" "$notes" list
expect "the command line wins" 0 "list limit=7
$(again 7)" "$notes" list --limit 7
expect "--config after it" 0 "list limit=9 order=oldest
$(again 9 "" oldest)" "$notes" list --config "$scratch/other.toml"
expect "NOTES_CONFIG after it" 0 "list limit=9 order=oldest
$(again 9 "" oldest)" env NOTES_CONFIG="$scratch/other.toml" "$notes" list
expect "other commands unchanged" 0 "done id=3" "$notes" done 3
expect "a missing named file" 2 "error: cannot read the configuration file '$scratch/none.toml': No such file or directory

Usage: notes [OPTIONS] [COMMAND]
For more information, try 'notes --help'." "$notes" list --config "$scratch/none.toml"
printf '[list]\nlimit = 0\n' >"$scratch/notes/config.toml"
expect "a value its range refuses" 2 "error: invalid value '0' for 'limit' (from $scratch/notes/config.toml:2:9): expected an integer from 1 to 1000

For more information, try 'notes list --help'." "$notes" list
printf '[list]\nlimt = 5\n' >"$scratch/notes/config.toml"
expect "an unknown key" 2 "error: unknown key 'limt' in [list] ($scratch/notes/config.toml:2:1): did you mean 'limit'?

Usage: notes [OPTIONS] [COMMAND]
For more information, try 'notes --help'." "$notes" list
# The way back: the line `list` writes lists the same notes wherever it runs,
# whatever the files there say; a flag a file turns off excludes nothing.
printf '[list]\nlimit = 50\ndone = true\norder = "oldest"\n' >"$scratch/notes/config.toml"
expect "a flag a file turns on" 0 "list done limit=50 order=oldest
again: notes list --done --limit=50 --order=oldest" "$notes" list
expect "a flag the command line turns off" 0 "list all limit=50 order=oldest
again: notes list --all --limit=50 --order=oldest" "$notes" list --no-done --all
first=$("$notes" list)
written=${first#*$'\n'again: }
printf '[list]\nlimit = 9\nall = true\ndone = false\n' >"$scratch/notes/config.toml"
eval "set -- $written"
expect "written back, under other files" 0 "$first" "$notes" "${@:2}"
expect "written back, under other files named by NOTES_CONFIG" 0 "$first" env NOTES_CONFIG="$scratch/other.toml" "$notes" "${@:2}"
expect "the other files alone" 0 "list all limit=9
$(again 9 --all)" "$notes" list
# The template the tool writes, read back as its file, changes nothing.
NOTES_GENERATE=config "$notes" >"$scratch/notes/config.toml"
for line in "list" "list --all --limit 3" "add -p 2 x" "done 4"; do
  # shellcheck disable=SC2086
  expect "the template changes nothing for '$line'" 0 "$(XDG_CONFIG_HOME=/nonexistent "$notes" $line)" "$notes" $line
done
check "template keys" bash -c '[[ $(NOTES_GENERATE=config "$0") == *"[list]"*"# limit = 20"* ]]' "$notes"
check "help note" bash -c '[[ $("$0" list --help) == *"[config: list.limit]"* ]]' "$notes"
check "manual files" bash -c '[[ $(NOTES_GENERATE=man "$0" | MANWIDTH=80 man -l - 2>/dev/null) == *FILES*list.limit* ]]' "$notes"

[ "$failures" -eq 0 ] && echo "notes example: all rows pass"
exit $((failures > 0))
