#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The engine as a package of its own, the way another project meets it:
# src/cmdline built and installed alone into a scratch prefix (only the
# library, its public headers, the CMake config with CmdlineToolFiles, and
# cmdline.pc); a tool built against it with plain g++ and pkg-config, and with
# find_package, whose one cmdline_add_tool_files call gives its manual page,
# reference, completion scripts and a Debian package that lintian accepts.
#
#   package_engine_test.sh SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER
set -uo pipefail
source_dir=$1
work=$2
generator=$3
cxx=$4
export LC_ALL=C.UTF-8
failed=0
problem() { printf 'FAIL: %s\n' "$*" >&2; failed=1; }
step() {
  local log
  log=$("$@" 2>&1) || { printf 'FAIL: %s\n%s\n' "$*" "$log" >&2; exit 1; }
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
# Unoptimised: these builds check how the package is put together.
configure=(-G "$generator" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER="$cxx")

# ---- the engine alone ----------------------------------------------------------
step cmake -S "$source_dir/src/cmdline" -B "$work/engine" "${configure[@]}"
step cmake --build "$work/engine"
# Nothing but the engine (and its TOML reader, where toml++ is found) is
# compiled: no grammar, benchmark or test.
others=$(find "$work/engine" -name '*.o' -not -path '*/CMakeFiles/cmdline.dir/*' \
              -not -path '*/CMakeFiles/cmdline_config.dir/*')
[ -z "$others" ] || problem "building the engine compiled more:"$'\n'"$others"
[ -n "$(find "$work/engine" -name '*.o')" ] || problem "building the engine compiled nothing"
step cmake --install "$work/engine" --prefix "$prefix"

installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
for expected in include/cmdline/parse.hpp include/cmdline/help/man.hpp lib/libcmdline.a \
                lib/cmake/cmdline/cmdlineConfig.cmake lib/cmake/cmdline/CmdlineToolFiles.cmake \
                lib/pkgconfig/cmdline.pc; do
  grep -qxF "$expected" <<<"$installed" || problem "$expected was not installed"
done
if [ -e /usr/include/toml++/toml.h ]; then
  grep -qxF lib/libcmdline_config.a <<<"$installed" || problem "the TOML reader was not installed"
  grep -qxF lib/pkgconfig/cmdline-config.pc <<<"$installed" || problem "the TOML reader has no cmdline-config.pc"
fi
unexpected=$(grep -vE '^(include/cmdline/([a-z]+/)?[a-z0-9_]+\.hpp|lib/libcmdline(_config)?\.a|lib/cmake/cmdline/[A-Za-z_-]+\.cmake|lib/pkgconfig/cmdline(-config)?\.pc)$' <<<"$installed")
[ -z "$unexpected" ] || problem "unexpected files installed:"$'\n'"$unexpected"
# The suggester is the library's own (the scan is public: completion drives it).
for private in include/cmdline/text/suggest.hpp; do
  grep -qxF "$private" <<<"$installed" && problem "the private header $private was installed"
done
grep -rli zorv "$prefix/include" "$prefix/lib/cmake" "$prefix/lib/pkgconfig" && problem "the engine's package mentions the grammar"

# ---- a tool with plain g++ and pkg-config --------------------------------------
consumer=$source_dir/tests/package_engine/consumer
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs cmdline) || problem "pkg-config knows no cmdline"
# The .pc names no standard: the tool asks for its own, C++20 at least.
# shellcheck disable=SC2086  # the flags are words
step "$cxx" -std=c++20 "$consumer/main.cpp" $flags -o "$work/greet-pkg-config"
out=$("$work/greet-pkg-config" hello bob 2>&1)
[ "$out" = parsed ] || problem "the pkg-config build printed '$out'"
out=$("$work/greet-pkg-config" --version 2>&1)
[ "$out" = "greet-tool 0.3.0" ] || problem "the pkg-config build's --version printed '$out'"

# ---- a tool with find_package and cmdline_add_tool_files -------------------------
build=$work/tool
# 2001-09-09 UTC: the page's date comes from here.
SOURCE_DATE_EPOCH=1000000000 step cmake -S "$consumer" -B "$build" "${configure[@]}" -DCMAKE_PREFIX_PATH="$prefix"
step cmake --build "$build"

page=$build/man/greet-tool.1
[ -f "$page" ] || { problem "no manual page $page"; exit 1; }
head -1 "$page" | grep -qF '"2001-09-09"' || problem "the page is not dated by SOURCE_DATE_EPOCH: $(head -1 "$page")"
lint=$(mandoc -T lint -W warning "$page" 2>&1)
[ -z "$lint" ] || problem "mandoc -T lint on the tool's page:"$'\n'"$lint"
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
grep -qF 'greet-tool hello' <<<"$rendered" || problem "the page lacks its command: $rendered"
grep -qx '# greet-tool' "$build/doc/greet-tool.md" || problem "the reference lacks its heading"
grep -qF "complete -W 'hello help' greet-tool" "$build/completion/bash/greet-tool" ||
  problem "the bash script is not what GREET_TOOL_COMPLETE=bash prints"

step cmake --install "$build" --component program --prefix "$work/tool-prefix"
installed=$(cd "$work/tool-prefix" && find . -type f | sed 's|^\./||' | sort)
expected=$(sort <<'FILES'
bin/greet-tool
share/bash-completion/completions/greet-tool
share/doc/greet-tool/greet-tool.md
share/fish/vendor_completions.d/greet-tool.fish
share/man/man1/greet-tool.1
share/zsh/vendor-completions/_greet-tool
FILES
)
[ "$installed" = "$expected" ] ||
  problem "the program component installed:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

# ---- its Debian package --------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB failed" >&2; exit 1; }
deb=$work/package/greet-tool_0.3.0_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$work/package")" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
for expected in ./usr/bin/greet-tool ./usr/share/doc/greet-tool/copyright ./usr/share/doc/greet-tool/changelog.gz \
                ./usr/share/man/man1/greet-tool.1.gz ./usr/share/bash-completion/completions/greet-tool; do
  grep -qxF "$expected" <<<"$contents" || problem "the package lacks $expected"
done
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || problem "the dynamically linked tool's package has no Depends"
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || problem "lintian on the tool's package:"$'\n'"$lintian_out"
# The long description, given as one line, is wrapped to fit the control file.
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -ge 3 ] || problem "the description is not wrapped: '$description'"
awk 'length > 80 { bad = 1 } END { exit bad }' <<<"$description" || problem "a description line is too long: '$description'"

# ---- what the call refuses ---------------------------------------------------------
# A target that is no program, and a summary that does not fit the control file:
# the configure step fails, saying why.
for broken in library long-summary; do
  if out=$(cmake -S "$consumer" -B "$work/broken-$broken" "${configure[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
             -DGREET_BROKEN="$broken" 2>&1); then
    problem "configuring with GREET_BROKEN=$broken succeeded"
  fi
  case $broken in
    library) want="is a STATIC_LIBRARY, not a program" ;;
    long-summary) want="of at most 80 characters" ;;
  esac
  grep -qF "$want" <<<"$out" || problem "configuring with GREET_BROKEN=$broken did not say '$want':"$'\n'"$out"
done

[ $failed -eq 0 ] && rm -rf "$work"
exit $failed
