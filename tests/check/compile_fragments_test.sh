#!/usr/bin/env bash
# Compiles each broken fragment of broken_fragments.cpp on its own and expects
# the compiler to refuse it, naming the defect (the function it stopped in)
# and the defect's subject. The fragments cover every defect kind; with no
# fragment chosen the file compiles.
# Usage: compile_fragments_test.sh <c++ compiler> <source dir of the engine> <fragments.cpp> <check.hpp>
set -uo pipefail
cxx=$1 include=$2 fragments=$3 check_header=$4
flags=(-std=c++2b -fsyntax-only -I"$include")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Records need std::expected, which not every compiler reads from this library.
records=1
printf '#include <version>\n#ifndef __cpp_lib_expected\n#error\n#endif\n' |
    "$cxx" "${flags[@]}" -x c++ - 2>/dev/null || records=0

if ! out=$("$cxx" "${flags[@]}" "$fragments" 2>&1); then
    fail "the sound definitions do not compile:"; echo "$out"
fi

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
    # GCC: "in 'constexpr' expansion of 'cmdline::defect::NAME(subject)'";
    # clang: "in call to 'NAME({3, &"all"[0]})'".
    if ! grep -Eq "defect::${kind}\(|in call to '${kind}\(" <<<"$out"; then
        fail "$fragment: the message does not name $kind"; echo "$out" | head -40
    elif ! grep -Fq "$subject" <<<"$out"; then
        fail "$fragment: the message does not show $subject"; echo "$out" | head -40
    else
        echo "ok   $fragment: $kind $subject"
    fi
done < <(sed -nE 's|^#(el)?if defined\(BROKEN_([a-z_]+)\)  // defect: ([a-z_]+) subject: (".*")$|\2\|\3\|\4|p' "$fragments")

# Every kind the check knows has a fragment.
kinds=$(sed -n '/^enum class DefectKind/,/^};/p' "$check_header" | sed -nE 's/^    ([a-z_]+),.*/\1/p')
[[ -n $kinds ]] || fail "no defect kinds read from $check_header"
for kind in $kinds; do
    [[ -n ${covered[$kind]:-} ]] || fail "no fragment for $kind"
done

if ((failures)); then
    echo "$failures failure(s)"
    exit 1
fi
