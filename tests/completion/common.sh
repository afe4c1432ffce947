# SPDX-License-Identifier: MIT
# Shared by the shell completion tests: a scratch home with awkward file
# names, the cases every shell must answer alike, and the comparison.
#
# A test sources this with the zorv executable as $1, the notes and bk
# examples (tools on the engine alone) as $2 and $3 and the keep test tool
# (its value completer lists what its store holds) as $4, defines
#   candidates LINE   prints what the shell offers for LINE, one per line
# and calls run_shared_cases, its own cases, then finish.
set -u

zorv=$(realpath "$1")
notes=$(realpath "$2")
bk=$(realpath "$3")
keep=$(realpath "$4")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home
mkdir -p "$HOME" "$scratch/files"
cd "$scratch/files"
# Completing must never run what a word or a file name says: this file
# must still not exist at the end.
pwned=$scratch/files/pwned
touch 'my file.txt' 'é ü.txt' "it's" '$(touch pwned)' '`touch pwned`'
export PATH="$(dirname "$zorv"):$(dirname "$notes"):$(dirname "$bk"):$(dirname "$keep"):/usr/local/bin:/usr/bin:/bin"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset ZORV_COMPLETE NOTES_COMPLETE BK_COMPLETE KEEP_COMPLETE BK_REPO BK_COMPRESSION

# The names someone else put in keep's store: each must reach keep as one
# argument, byte for byte, and none may run anything (a file X appears).
export KEEP_STORE=$scratch/store
hostile_names=('semi;touch X' 'back`touch X`' '$(touch X)' 'blank word' "it's" 'say "hi"' 'back\slash'
               '!!' '!touch' '~root' 'x=~' '#hash' 'a{b,c}' '*' '=ls' '&&' '|pipe' '<in' $'tab\there'
               'é ü' $'\xff\xfe' "'quote" '"dquote')
store() {  # store NAME...: keep's store holds these names
    if (($#)); then printf '%s\0' "$@" >"$KEEP_STORE"; else : >"$KEEP_STORE"; fi
}
store
hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }
# What keep prints for these arguments.
keep_output() {
    local word
    for word in "$@"; do printf 'arg:%s\n' "$(hex "$word")"; done
}
# Directories whose entries are named by someone else: a name that reads as
# options, and a name with a tab, each alone so that Tab inserts it.
mkdir -p "$scratch/dash" "$scratch/tabbed"
touch "$scratch/dash/-rf" "$scratch/tabbed/tab"$'\t'"here"

failures=0

# expect LINE [WORD...]: the shell offers exactly these words, in any order.
expect() {
    local line=$1
    shift
    local got want
    got=$(candidates "$line" | LC_ALL=C sort)
    want=$(printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort)
    if [[ "$got" != "$want" ]]; then
        failures=$((failures + 1))
        printf 'FAIL: %s\n  offered:  %s\n  expected: %s\n' "$line" "$(echo $got)" "$(echo $want)"
    fi
}

top_level=(setup poll send ring list whoami stop cleanup-session gsd-setup reboot session-resume
           plugin-session-start live new-alarm list-working doctor help)
live_subcommands=(start stop list commune pulse-wait list-psyches psyche-download clear-psyche
                  suppress-drift revive boot-spine signoff amend-signoff fork pick-spec help)
poll_options=(--setup --live --psyche --timeout --session-id --pulse-interval --parent --once --help)

without() {  # without WORD LIST...: the list less WORD
    local drop=$1
    shift
    local w
    for w in "$@"; do [[ $w == "$drop" ]] || printf '%s\n' "$w"; done
}

run_shared_cases() {
    expect "zorv " "${top_level[@]}"
    expect "zorv li" list list-working live
    local prefix
    for prefix in hook _ sig rep del; do expect "zorv $prefix"; done
    expect "zorv live " "${live_subcommands[@]}"
    expect "zorv help live pu" pulse-wait
    expect "zorv poll x --" "${poll_options[@]}"
    mapfile -t rest < <(without --once "${poll_options[@]}")
    expect "zorv poll x --once --" "${rest[@]}"
    expect "zorv poll x --timeout 5 --ti"
    expect "zorv list --all --" --here --verbose --help
    expect "zorv list --offline --" --here --verbose --help
    expect "zorv poll x --timeout "
    expect "zorv poll x --timeout=1"
    # A hidden alias typed in full completes its own options.
    expect "zorv deliver t --" --reply-to --deferred --help
    # Words with blanks, quotes, '=' and non-ASCII text stay one word each:
    # split apart, one would be a positional too many and nothing offered.
    expect "zorv cleanup-session 'x y' --" --help
    expect 'zorv cleanup-session "é ü" --' --help
    expect "zorv cleanup-session it\\'s --" --help
    expect "zorv send t --reply-to='a=b c' --" --deferred --help
    # Typed expansions are text: one word each, and nothing runs.
    expect 'zorv cleanup-session $(touch pwned) --' --help
    # Already wrong before the cursor: nothing, and no error output.
    expect "zorv sned "
    expect "zorv whoami extra "
}

finish() {
    if [[ -e $pwned ]]; then
        failures=$((failures + 1))
        echo "FAIL: a typed word or a file name was run"
    fi
    if [[ -n $(find "$scratch" -name X) ]]; then
        failures=$((failures + 1))
        echo "FAIL: a name from the store was run"
    fi
    if ((failures > 0)); then
        echo "$failures case(s) failed"
        exit 1
    fi
    echo "all cases passed"
}
