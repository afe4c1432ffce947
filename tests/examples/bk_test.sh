#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bk example as a user meets it: each row runs the program with a given
# environment and checks its exit status and the start of what it printed on
# stdout or stderr (and that the other stream stayed empty).
set -u
bk=$1
failures=0
err_file=$(mktemp)
trap 'rm -f "$err_file"' EXIT

# status;stream;expected start of the output;environment (space-separated);arguments (tab-separated)
while IFS=';' read -r status stream expected environment args; do
  [ -z "$status" ] && continue
  IFS=$'\t' read -r -a argv <<<"$args"
  read -r -a assignments <<<"$environment"
  out=$(env -u BK_REPO -u BK_COMPRESSION "${assignments[@]}" "$bk" "${argv[@]}" 2>"$err_file"); code=$?
  err=$(cat "$err_file")
  text=$out; [ "$stream" = err ] && text=$err
  other=$err; [ "$stream" = err ] && other=$out
  if [ "$code" != "$status" ] || [ "${text#"$expected"}" = "$text" ] || [ -n "$other" ]; then
    echo "FAIL: ${assignments[*]} bk ${argv[*]}: status $code, stdout '$out', stderr '$err'" >&2
    failures=$((failures + 1))
  fi
done <<'ROWS'
0;out;{"verbose":3,"repo":"x","command":"backup","path":["a"],"exclude":[],"compression":3,"dry_run":false,"one_file_system":false,"rate_limit":null,"priority":0};;-vv	backup	-v	a	-r	x
0;out;{"verbose":2,"repo":"x","command":"list",;;--verbose	-r	x	list	--verbose
0;out;{"verbose":1,"repo":"x","command":"backup","path":["a"],"exclude":[],"compression":3,"dry_run":false,"one_file_system":true,;;-r	x	backup	-vx	a
0;out;{"verbose":0,"repo":"r","command":"backup","path":["p1","p2"],"exclude":["a","b","c","d"],;;-r	r	backup	-e	a	--exclude	b	--exclude=c	-ed	p1	p2
0;out;{"verbose":0,"repo":"r","command":"backup","path":["p"],"exclude":[],"compression":9,"dry_run":true,"one_file_system":false,"rate_limit":2.5,"priority":-5};;-r	r	backup	p	--priority	-5	--rate-limit	2.5	-c	9	--dry-run
0;out;{"verbose":0,"repo":"r","command":"backup","path":["p"],"exclude":[],"compression":3,"dry_run":false,"one_file_system":false,"rate_limit":-0.5,"priority":-7};;-r	r	backup	p	--rate-limit	-0.5	--priority=-7
0;out;{"verbose":0,"repo":"x","command":"list","json":false,"short":false,"last":null};BK_REPO=x;list
0;out;{"verbose":0,"repo":"flag","command":"list",;BK_REPO=x;list	--repo	flag
0;out;{"verbose":0,"repo":"x","command":"backup","path":["a"],"exclude":[],"compression":7,;BK_REPO=x BK_COMPRESSION=7;backup	a
0;out;{"verbose":0,"repo":"x","command":"backup","path":["a"],"exclude":[],"compression":3,;BK_REPO=x BK_COMPRESSION=;backup	a
0;out;{"verbose":0,"repo":"x","command":"backup","path":["a"],"exclude":[],"compression":1,;BK_REPO=x BK_COMPRESSION=abc;backup	a	-c	1
0;out;{"verbose":0,"repo":"x","command":"init","encryption":"repokey","append_only":false};;-r	x	init
0;out;{"verbose":0,"repo":"x","command":"init","encryption":"keyfile","append_only":true};;init	--encryption	keyfile	--append-only	-r	x
0;out;{"verbose":0,"repo":"x","command":"list","json":false,"short":true,"last":5};;-r	x	ls	--short	--last	5
0;out;{"verbose":0,"repo":"x","command":"prune","keep_daily":null,"keep_weekly":4,"keep_monthly":null};;-r	x	prune	--keep-weekly	4
0;out;{"verbose":0,"repo":"x","command":"restore","archive":"a","target":["-t","b"],"strip_components":0};;-r	x	restore	a	--	-t	b
0;out;{"verbose":0,"repo":"x","command":"restore","archive":"a","target":["b","--strip-components","1"],"strip_components":2};;-r	x	restore	--strip-components	2	a	b	--strip-components	1
0;out;{"verbose":0,"repo":"x","command":"restore","archive":"a","target":[],"strip_components":0};;-r	x	restore	a
0;out;{"verbose":0,"repo":"x","command":"check","segment":[3,1,3],"verify_data":true};;-r	x	check	--segment	3	--verify-data	--segment=1	--segment	3
0;out;{"verbose":0,"repo":"x \"q\"","command":"check","segment":[],"verify_data":false};;-r	x "q"	check
0;out;bk 0.3.0;;--version
0;out;Back up directories into a repository;;--help
0;out;Back up paths into a new archive;;help	backup
2;err;Back up directories into a repository;;
2;err;error: the following required argument was not provided: --repo <REPO>;;list
2;err;error: the following required argument was not provided: --repo <REPO>;BK_COMPRESSION=3;backup	a
2;err;error: the following required argument was not provided: --repo <REPO>;BK_REPO=;list
2;err;error: invalid value 'abc' for '--compression <LEVEL>' (from the environment variable BK_COMPRESSION): expected an unsigned integer from 0 to 255;BK_REPO=x BK_COMPRESSION=abc;backup	a
2;err;error: invalid value '256' for '--compression <LEVEL>': expected an unsigned integer from 0 to 255;;-r	x	backup	a	-c	256
2;err;error: invalid value 'repokye' for '--encryption <MODE>': expected one of none, repokey, keyfile;;-r	x	init	--encryption	repokye
2;err;error: the following required argument was not provided: <--keep-daily <N>|--keep-weekly <N>|--keep-monthly <N>>;;-r	x	prune
2;err;error: the argument '--json' cannot be used with '--short';;-r	x	list	--json	--short
2;err;error: the argument '--repo <REPO>' cannot be used multiple times;;-r	x	list	-r	y
2;err;error: the argument '--encryption <MODE>' cannot be used multiple times;;-r	x	init	--encryption	none	--encryption	none
2;err;error: a value is required for '--last <N>' but none was supplied;;-r	x	list	--last	-5
2;err;error: invalid value '-3' for '--last <N>';;-r	x	list	--last=-3
2;err;error: a value is required for '--priority <N>' but none was supplied;;-r	x	backup	a	--priority	--dry-run
2;err;error: invalid value '-2147483649' for '--priority <N>': expected an integer from -2147483648 to 2147483647;;-r	x	backup	a	--priority	-2147483649
2;err;error: invalid value '-1e400' for '--rate-limit <MIB_S>': expected a decimal number of at most 1.7976931348623157e308 in size;;-r	x	backup	a	--rate-limit	-1e400
2;err;error: invalid value '1e-400' for '--rate-limit <MIB_S>': expected 0 or a decimal number of at least 5e-324 in size;;-r	x	backup	a	--rate-limit	1e-400
2;err;error: the following required argument was not provided: <PATH>...;;-r	x	backup
2;err;error: the following required argument was not provided: <ARCHIVE>;;-r	x	restore
2;err;error: unexpected argument '--verify-data' found;;-r	x	backup	a	--verify-data
2;err;error: unexpected argument '--repoo' found;;backup	a	--repoo	x
2;err;error: unrecognized subcommand 'lst';;-r	x	lst
2;err;error: 'bk' requires a subcommand but none was given;;-r	x
ROWS

# A path's bytes that are not UTF-8 are shown as U+FFFD.
out=$(env -u BK_COMPRESSION BK_REPO=x "$bk" backup $'p\xffq' 2>&1)
case $out in
  *'"path":["p'$'\xef\xbf\xbd''q"]'*) ;;
  *) echo "FAIL: a path that is not UTF-8: $out" >&2; failures=$((failures + 1)) ;;
esac

# Help and tips: the environment and the defaults are named, globals listed under a heading
# of their own in each subcommand, the hidden alias never, the group in the usage.
check_help() {
  local needle=$1; shift
  if ! "$bk" "$@" 2>&1 | grep -qF -- "$needle"; then
    echo "FAIL: 'bk $*' does not show '$needle'" >&2
    failures=$((failures + 1))
  fi
}
check_help '[env: BK_REPO]' --help
check_help "tip: a similar argument exists: '--repo'" backup a --repoo x
check_help 'Global options:' backup --help
check_help '-r, --repo <REPO>  The repository [env: BK_REPO]' prune --help
check_help '[env: BK_COMPRESSION] [default: 3]' backup --help
check_help '[default: repokey] [possible values: none, repokey, keyfile]' init --help
check_help 'Usage: bk prune <--keep-daily <N>|--keep-weekly <N>|--keep-monthly <N>>' prune --help
# The generated help takes command names only, so its page lists no global option.
if "$bk" help help | grep -qF 'Global options'; then
  echo "FAIL: 'bk help help' lists global options, which 'bk help' refuses" >&2
  failures=$((failures + 1))
fi
# A front-end variable's value is escaped in the message as a word is.
for variable in BK_COMPLETE BK_GENERATE; do
  out=$(env "$variable=x"$'\x1b''[31m' "$bk" 2>&1)
  case $out in
    *"'x\u{1b}[31m'"*) ;;
    *) echo "FAIL: $variable's value reached the terminal unescaped: $out" >&2; failures=$((failures + 1)) ;;
  esac
done
if "$bk" --help | grep -qw ls; then
  echo "FAIL: the hidden alias 'ls' is listed in help" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "bk example: all rows pass"
exit $((failures > 0))
