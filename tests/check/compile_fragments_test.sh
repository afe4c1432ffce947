#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles each broken fragment of broken_fragments.cpp on its own and expects
# the compiler to refuse it, naming the defect and the defect's subject in
# the first error line, the subject spelt out character by character
# ('a', 'l', 'l'), when checked by is_sound<root>().
# resolve<root>() and the front end's tool<root>() refuse a defective
# definition the same way, and with no fragment chosen the file compiles in
# every form. The fragments cover every defect kind.
# Usage: compile_fragments_test.sh <c++ compiler> <source dir of the engine> <fragments.cpp> <defect.hpp>
set -uo pipefail
cxx=$1 include=$2 fragments=$3 defect_header=$4
flags=(-std=c++2b -fsyntax-only -I"$include")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Records need std::expected, which not every compiler reads from this library.
records=1
printf '#include <version>\n#ifndef __cpp_lib_expected\n#error\n#endif\n' |
    "$cxx" "${flags[@]}" -x c++ - 2>/dev/null || records=0

# The fragments' headers, parsed once into a precompiled header: parsing them
# is four fifths of each of the hundred compiles, and the messages are the
# same. The header holds what the file includes whatever the fragment and
# form; should the compiler make none, each compile parses them itself.
pch_dir=$(mktemp -d "${TMPDIR:-/tmp}/fragments_pch.XXXXXX")
trap 'rm -rf "$pch_dir"' EXIT
cat >"$pch_dir/fragments.hpp" <<'HEADERS'
#include <string_view>
#include <version>
#include "cmdline/definition/check.hpp"
#if defined(__cpp_lib_expected)
#include <cstdint>
#include <tuple>
#include "cmdline/record/record.hpp"
#endif
HEADERS
if "$cxx" --version | grep -qi clang; then
    "$cxx" -std=c++2b -I"$include" -x c++-header "$pch_dir/fragments.hpp" -o "$pch_dir/fragments.hpp.pch" 2>/dev/null &&
        flags+=(-include-pch "$pch_dir/fragments.hpp.pch")
else
    "$cxx" -std=c++2b -I"$include" -x c++-header "$pch_dir/fragments.hpp" -o "$pch_dir/fragments.hpp.gch" 2>/dev/null &&
        flags+=(-include "$pch_dir/fragments.hpp" -Winvalid-pch)
fi

for form in check resolve tool; do
    if ! out=$("$cxx" "${flags[@]}" -DFORM_"$form" "$fragments" 2>&1); then
        fail "the sound definitions do not compile in the $form form:"; echo "$out"
    fi
done

# "all" -> 'a', 'l', 'l': how both compilers print a pack of characters.
spelt() {
    local text=$1 out="" i
    for ((i = 0; i < ${#text}; i++)); do out+="${out:+, }'${text:i:1}'"; done
    printf '%s' "$out"
}

# The first error line of compiling fragment $1 in form $2 names kind $3 and
# shows subject $4 spelt out.
first_line_names() {
    local fragment=$1 form=$2 kind=$3 subject=$4 out first
    out=$("$cxx" "${flags[@]}" -DFORM_"$form" -DBROKEN_"$fragment" "$fragments" 2>&1)
    first=$(grep -m1 'error:' <<<"$out")
    if ! grep -Fq "DefectKind::${kind}, $(spelt "$subject")>" <<<"$first"; then
        fail "$fragment ($form): the first error does not name $kind and '$subject':"; echo "$first"
        return 1
    fi
}

declare -A covered=()
while IFS='|' read -r fragment kind subject; do
    covered[$kind]=1
    if [[ $fragment == record_* && $records == 0 ]]; then
        echo "skip $fragment: no std::expected with $cxx"
        continue
    fi
    if out=$("$cxx" "${flags[@]}" -DBROKEN_"$fragment" "$fragments" 2>&1); then
        fail "$fragment compiles"
        continue
    fi
    # A record is checked where its table is built, by is_sound<...>() whatever the form.
    if ! grep -Eq "DefectKind::${kind}[>,]" <<<"$out"; then
        fail "$fragment: the message does not name $kind"; echo "$out" | head -40
    elif ! grep -Fq -e "\"$subject\"" -e "$(spelt "$subject")" <<<"$out"; then
        fail "$fragment: the message does not show \"$subject\""; echo "$out" | head -40
    elif first_line_names "$fragment" check "$kind" "$subject"; then
        echo "ok   $fragment: $kind $subject"
    fi
done < <(sed -nE 's|^#(el)?if defined\(BROKEN_([a-z_]+)\)  // defect: ([a-z_]+) subject: "(.*)"$|\2\|\3\|\4|p' "$fragments")

# resolve<root>() and tool<root>() ask is_sound<root>(): one fragment shows each.
for form in resolve tool; do
    first_line_names duplicate_long_name "$form" duplicate_long_name all && echo "ok   $form refuses duplicate_long_name"
done

# Every kind the check knows has a fragment.
kinds=$(sed -n '/^enum class DefectKind/,/^};/p' "$defect_header" | sed -nE 's/^    ([a-z_]+),.*/\1/p')
[[ -n $kinds ]] || fail "no defect kinds read from $defect_header"
for kind in $kinds; do
    [[ -n ${covered[$kind]:-} ]] || fail "no fragment for $kind"
done

if ((failures)); then
    echo "$failures failure(s)"
    exit 1
fi
