#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack and checks it the way a user meets it:
# its control fields, exactly the expected files, lintian's verdict, and the
# extracted program (stripped) and manual page working. Also checks that
# `cmake --install` places the page.
#
#   deb_package_test.sh BUILD_DIR WORK_DIR VERSION
set -uo pipefail
build=$1
version=$3
export LC_ALL=C.UTF-8
failed=0
problem() { printf 'FAIL: %s\n' "$*" >&2; failed=1; }

# A directory of this run's own, beside WORK_DIR: two runs at once never share
# one. Kept when something failed, for a look.
mkdir -p "$(dirname "$2")"
work=$(mktemp -d "$2.XXXXXX")

cmake --install "$build" --prefix "$work/prefix" --component program >/dev/null ||
  { echo "FAIL: cmake --install --component program failed" >&2; exit 1; }
for installed in bin/zorv share/man/man1/zorv.1; do
  [ -f "$work/prefix/$installed" ] || problem "cmake --install did not install $installed"
done

if ! (cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack -G DEB failed" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/package/zorv_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$work/package")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorv ] || problem "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || problem "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || problem "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || problem "Section: $(field Section)"
grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)" || problem "Maintainer: '$(field Maintainer)'"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 2 ] || problem "Description has no long text: '$description'"

# A static program needs no other package, and carries lintian's override
# for its static-binary tag.
root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/zorv
static=true
readelf -d "$program" 2>/dev/null | grep -q NEEDED && static=false

# Exactly these files (directories aside), owned by root, with these modes.
expected=$(grep -v '^$' <<FILES | sort -k3
-rwxr-xr-x root/root ./usr/bin/zorv
-rw-r--r-- root/root ./usr/share/bash-completion/completions/zorv
-rw-r--r-- root/root ./usr/share/doc/zorv/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/zorv/copyright
-rw-r--r-- root/root ./usr/share/doc/zorv/zorv.md.gz
-rw-r--r-- root/root ./usr/share/fish/vendor_completions.d/zorv.fish
-rw-r--r-- root/root ./usr/share/man/man1/zorv.1.gz
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_zorv
$($static && echo "-rw-r--r-- root/root ./usr/share/lintian/overrides/zorv")
FILES
)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
[ "$actual" = "$expected" ] ||
  problem "package contents differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

out=$("$program" --version 2>&1)
[ "$out" = "zorv $version" ] || problem "extracted zorv --version printed '$out'"

# A static program needs no other package; a dynamic one must say what it needs.
if $static; then
  [ -z "$(field Depends)" ] || problem "zorv is static but the package Depends: $(field Depends)"
else
  [ -n "$(field Depends)" ] || problem "zorv is dynamically linked but the package has no Depends"
fi
readelf -S "$program" | grep -q '\.symtab' && problem "the packaged zorv is not stripped"
zcat "$root/usr/share/doc/zorv/changelog.gz" | head -1 | grep -qF "zorv ($version)" ||
  problem "the changelog does not start with this version"

command -v lintian >/dev/null || { echo "lintian is missing: run scripts/setup.sh" >&2; exit 1; }
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || problem "lintian reports:"$'\n'"$lintian_out"

page=$root/usr/share/man/man1/zorv.1.gz
gzip -t "$page" 2>/dev/null || problem "the packaged page is not gzip-compressed"
rendered=$(MANWIDTH=80 man -l "$page" 2>&1) || problem "man -l on the packaged page failed: $rendered"
for expected_text in 'zorv - Carrier zorv messaging for Claude Code' 'zorv live start' 'EXIT STATUS'; do
  grep -qF -- "$expected_text" <<<"$rendered" || problem "the packaged page lacks '$expected_text'"
done

[ $failed -eq 0 ] && rm -rf "$work"
exit $failed
