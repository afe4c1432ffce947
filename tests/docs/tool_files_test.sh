#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmdline_add_tool_files as a tool's project meets it, on the engine of this
# build tree (tool_files/): a program linked statically through
# target_link_libraries packaged, with its schema, as lintian accepts it; a program whose file
# is named otherwise than its root, whose documents are the root's; and each
# call that would give a broken file or package stopped, saying why.
#
#   tool_files_test.sh SOURCE_DIR ENGINE_LIBRARY WORK_DIR GENERATOR CXX_COMPILER
set -uo pipefail
source_dir=$1
library=$2
generator=$4
cxx=$5
export LC_ALL=C.UTF-8
failed=0
problem() { printf 'FAIL: %s\n' "$*" >&2; failed=1; }
step() {
  local log
  log=$("$@" 2>&1) || { printf 'FAIL: %s\n%s\n' "$*" "$log" >&2; exit 1; }
}
# A directory of this run's own; kept when something failed, for a look.
mkdir -p "$(dirname "$3")"
work=$(mktemp -d "$3.XXXXXX")
build=$work/build
fixture=$source_dir/tests/docs/tool_files
configure() {
  cmake -S "$fixture" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMDLINE_SOURCE_DIR="$source_dir/src/cmdline" -DCMDLINE_LIBRARY="$library" -DGREET_CASE="$1" 2>&1
}

# ---- a static program, linked so through target_link_libraries -----------------
export SOURCE_DATE_EPOCH=1000000000
step configure ""
step cmake --build "$build"
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB failed" >&2; exit 1; }
deb=$work/package/greet_0.2.0_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$work/package")" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
for expected in ./usr/bin/greet ./usr/share/man/man1/greet.1.gz ./usr/share/lintian/overrides/greet \
    ./usr/share/doc/greet/greet.schema.json; do
  grep -qxF "$expected" <<<"$contents" || problem "the package lacks $expected:"$'\n'"$contents"
done
[ -z "$(dpkg-deb -f "$deb" Depends)" ] || problem "the static program depends on: $(dpkg-deb -f "$deb" Depends)"
command -v lintian >/dev/null || { echo "lintian is missing: run scripts/setup.sh" >&2; exit 1; }
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || problem "lintian on the package:"$'\n'"$lintian_out"

# ---- a file named otherwise than its root ----------------------------------------
step configure renamed
step cmake --build "$build"
head -1 "$build/man/greet.1" | grep -qF '.TH "GREET" "1" "2001-09-09"' ||
  problem "the page is not greet's: $(head -1 "$build/man/greet.1")"
grep -qx '# greet' "$build/doc/greet.md" || problem "the reference is not greet's: $(head -1 "$build/doc/greet.md")"
for script in bash/greet zsh/_greet fish/greet.fish; do
  grep -qF GREET_COMPLETE "$build/completion/$script" || problem "completion/$script is not greet's script"
done
grep -qx 'complete -F _greet greet' "$build/completion/bash/greet" || problem "the bash script completes another command"
step cmake --install "$build" --component program --prefix "$work/prefix"
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
expected=$(sort <<'FILES'
bin/greet-bin
share/bash-completion/completions/greet
share/doc/greet/greet.md
share/fish/vendor_completions.d/greet.fish
share/man/man1/greet.1
share/zsh/vendor-completions/_greet
FILES
)
[ "$installed" = "$expected" ] || problem "installed:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

# Without NAME the program is asked by variables it does not read: the build
# stops rather than keep its ordinary output as the page.
step configure unnamed
# Every document is asked for (ninja -k 0): which one fails first depends on
# the number of jobs.
if out=$(cmake --build "$build" -- -k 0 2>&1); then
  problem "building the files of a program asked by the wrong name succeeded"
fi
out=$(tr -s ' \n' '  ' <<<"$out")
grep -qF "GREET_BIN_GENERATE=man greet-bin, the program printed something else" <<<"$out" ||
  problem "the build did not say why it stopped:"$'\n'"$out"
grep -qF "give cmdline_add_tool_files NAME" <<<"$out" || problem "the build did not say what to do:"$'\n'"$out"
[ -e "$build/man/greet-bin.1" ] && problem "the program's ordinary output was kept as its page"

# ---- what lintian would refuse stops the configure step ------------------------
for case in upper-case no-address renamed-package no-description summary-names-package; do
  if out=$(configure "$case"); then
    problem "configuring the case $case succeeded"
  fi
  case $case in
    upper-case) want="'Greet' is no Debian package name" ;;
    no-address) want="is not a name and an address" ;;
    renamed-package) want="the program's file is named greet-bin but its root greet" ;;
    no-description) want="PACKAGE needs a DESCRIPTION" ;;
    summary-names-package) want="starts with the package's name" ;;
  esac
  grep -qF "$want" <<<"$(tr -s ' \n' '  ' <<<"$out")" || problem "configuring the case $case did not say '$want':"$'\n'"$out"
done

[ $failed -eq 0 ] && rm -rf "$work"
exit $failed
