#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The engine's release: its own source archive, cmdline-X.Y.Z.tar.gz (what
# src/cmdline holds at a revision, with its README, LICENSE and CHANGELOG, at
# the top of the archive and buildable alone), and the check that a project
# takes it in each way the README offers:
#   - built and installed alone, then find_package (the version rules too);
#   - pkg-config, `cmdline` and `cmdline-config`, with plain g++ -std=c++20 (the .pc names no standard);
#   - FetchContent of the archive's URL, the consumer installing an export set
#     of its own that names the engine's targets;
#   - FetchContent of a tag of a git repository of the archive, built as
#     shared libraries: their SONAMEs and what they export.
# The archive is made from committed files only, byte for byte the same for a
# revision (file times are the commit's).
#
#   scripts/release.sh [--no-check] [--out DIR] [REVISION]    default: HEAD, DIR dist/
#
# The tag of a release is made by hand, annotated, once this passes:
#   git tag -a cmdline-X.Y.Z -m "cmdline X.Y.Z"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=1
out=$root/dist
revision=HEAD
while [ $# -gt 0 ]; do
  case $1 in
    --no-check) check=0 ;;
    --out) out=$2; shift ;;
    -*) echo "usage: $0 [--no-check] [--out DIR] [REVISION]" >&2; exit 2 ;;
    *) revision=$1 ;;
  esac
  shift
done
cd "$root"
commit=$(git rev-parse --verify "$revision^{commit}")
version=$(git show "$commit:src/cmdline/CMakeLists.txt" |
  sed -n 's/^project(cmdline VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p')
[ -n "$version" ] || { echo "release.sh: no version in src/cmdline/CMakeLists.txt" >&2; exit 1; }
major=${version%%.*}
minor=${version#*.}; minor=${minor%%.*}
name=cmdline-$version
git show "$commit:src/cmdline/CHANGELOG.md" | grep -q "^## $version " ||
  { echo "release.sh: CHANGELOG.md has no entry for $version" >&2; exit 1; }

# ---- the archive ----------------------------------------------------------------
mkdir -p "$out"
archive=$out/$name.tar.gz
stage=$(mktemp -d "${TMPDIR:-/tmp}/cmdline-release.XXXXXX")
trap 'rm -rf "$stage"' EXIT
git archive "$commit" src/cmdline | tar -x -C "$stage"
mv "$stage/src/cmdline" "$stage/$name"
rmdir "$stage/src"
tar --sort=name --mtime="@$(git show -s --format=%ct "$commit")" --owner=0 --group=0 --numeric-owner \
  -C "$stage" -cf - "$name" | gzip -9n >"$archive"
echo "release.sh: $archive ($(git rev-parse --short "$commit"))"
sha256sum "$archive" | tee "$archive.sha256"
[ $check -eq 1 ] || exit 0

# ---- the checks -------------------------------------------------------------------
work=$stage/work
mkdir -p "$work/home"
export HOME=$work/home LC_ALL=C.UTF-8
unset XDG_CONFIG_HOME
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
failed=0
problem() { printf 'FAIL: %s\n' "$*" >&2; failed=1; }
step() {
  local log
  log=$("$@" 2>&1) || { printf 'FAIL: %s\n%s\n' "$*" "$log" >&2; exit 1; }
}
# Unoptimised: these builds check how the release is put together.
configure=(-G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER="${CXX:-g++}")
hail_dir=$root/tests/package_engine/release_consumer
printf 'greeting = "hello from a file"\n' >"$work/hail.toml"
# The consumer's program answers from its command line and from a file.
run_hail() {
  local exe=$1 how=$2 out
  out=$("$exe" --greeting hi 2>&1) || problem "$how: hail --greeting hi failed: $out"
  [ "$out" = hi ] || problem "$how: hail --greeting hi printed '$out'"
  out=$("$exe" --config "$work/hail.toml" 2>&1) || problem "$how: hail --config failed: $out"
  [ "$out" = "hello from a file" ] || problem "$how: hail --config printed '$out'"
}

tar -xzf "$archive" -C "$work"
source_dir=$work/$name
for file in CMakeLists.txt README.md LICENSE CHANGELOG.md cmake/exports.map cmake/cmdlineConfig.cmake.in; do
  [ -f "$source_dir/$file" ] || problem "the archive lacks $file"
done
# The engine knows nothing of the tool it was first written for.
mentions=$(cd "$source_dir" && grep -rli zorv --exclude=LICENSE . || true)
[ -z "$mentions" ] || problem "the archive mentions the grammar:"$'\n'"$mentions"

# Built and installed alone.
step cmake -S "$source_dir" -B "$work/alone" "${configure[@]}"
step cmake --build "$work/alone"
step cmake --install "$work/alone" --prefix "$work/prefix"
grep -q "PACKAGE_VERSION \"$version\"" "$work/prefix/lib/cmake/cmdline/cmdlineConfigVersion.cmake" ||
  problem "the installed package is not version $version"

# find_package: the major version decides (SameMajorVersion).
step cmake -S "$hail_dir" -B "$work/hail-find" "${configure[@]}" -DCMAKE_PREFIX_PATH="$work/prefix"
step cmake --build "$work/hail-find"
run_hail "$work/hail-find/hail" find_package
for want in "$major" "$major.0" "$major.$minor" "$version"; do
  cat >"$work/want.cmake" <<EOF
cmake_minimum_required(VERSION 3.25)
project(want LANGUAGES NONE)
find_package(cmdline $want CONFIG REQUIRED)
EOF
  mkdir -p "$work/want" && cp "$work/want.cmake" "$work/want/CMakeLists.txt"
  cmake -S "$work/want" -B "$work/want/build-$want" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null 2>&1 ||
    problem "find_package(cmdline $want) refused $version"
done
for want in "$((major + 1))" "$major.$((minor + 1))" "$((major - 1)).0"; do
  sed "s/find_package(cmdline [^ ]*/find_package(cmdline $want/" "$work/want.cmake" >"$work/want/CMakeLists.txt"
  if cmake -S "$work/want" -B "$work/want/build-$want" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null 2>&1; then
    problem "find_package(cmdline $want) accepted $version"
  fi
done

# pkg-config, without CMake: the engine, and the TOML reader that requires it.
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
[ "$(pkg-config --modversion cmdline)" = "$version" ] || problem "pkg-config: cmdline is not $version"
[ "$(pkg-config --modversion cmdline-config)" = "$version" ] || problem "pkg-config: cmdline-config is not $version"
# shellcheck disable=SC2046  # the flags are words
step "${CXX:-g++}" -std=c++20 "$root/tests/package_engine/consumer/main.cpp" $(pkg-config --cflags --libs cmdline) -o "$work/greet"
[ "$("$work/greet" hello bob)" = parsed ] || problem "pkg-config cmdline: the tool did not parse"
# shellcheck disable=SC2046
step "${CXX:-g++}" -std=c++20 -I"$hail_dir" "$hail_dir/main.cpp" "$hail_dir/core.cpp" $(pkg-config --cflags --libs cmdline-config) \
  -o "$work/hail-pkg-config"
run_hail "$work/hail-pkg-config" "pkg-config cmdline-config"
unset PKG_CONFIG_PATH

# FetchContent of the archive: the consumer's install carries its export set
# and the engine's package.
step cmake -S "$hail_dir" -B "$work/hail-url" "${configure[@]}" -DHAIL_FROM=url \
  -DHAIL_CMDLINE_URL="file://$archive" -DHAIL_CMDLINE_SHA256="$(sha256sum "$archive" | cut -d' ' -f1)"
step cmake --build "$work/hail-url"
run_hail "$work/hail-url/hail" "FetchContent URL"
step cmake --install "$work/hail-url" --prefix "$work/prefix-url"
for file in lib/cmake/hail/hailTargets.cmake lib/cmake/cmdline/cmdlineTargets.cmake lib/libcmdline.a; do
  [ -f "$work/prefix-url/$file" ] || problem "FetchContent URL: the install lacks $file"
done

# FetchContent of a tag, as shared libraries.
repo=$work/repo
cp -a "$source_dir" "$repo"
git -C "$repo" init -q
git -C "$repo" add -A
git -C "$repo" -c user.name=release -c user.email=release@localhost commit -qm "cmdline $version"
git -C "$repo" -c user.name=release -c user.email=release@localhost tag -a "cmdline-$version" -m "cmdline $version"
step cmake -S "$hail_dir" -B "$work/hail-git" "${configure[@]}" -DHAIL_FROM=git -DBUILD_SHARED_LIBS=ON \
  -DHAIL_CMDLINE_GIT="$repo" -DHAIL_CMDLINE_TAG="cmdline-$version"
step cmake --build "$work/hail-git"
run_hail "$work/hail-git/hail" "FetchContent GIT_TAG"
step cmake --install "$work/hail-git" --prefix "$work/prefix-git"
LD_LIBRARY_PATH=$work/prefix-git/lib run_hail "$work/prefix-git/bin/hail" "installed shared"
for library in cmdline cmdline_config; do
  so=$work/prefix-git/lib/lib$library.so
  soname=$(readelf -d "$so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  [ "$soname" = "lib$library.so.$major" ] || problem "lib$library.so has SONAME '$soname'"
  [ -f "$so.$version" ] || problem "lib$library.so.$version was not installed"
  # Only the namespace cmdline (its type information and virtual tables
  # too) and the version node: no instantiation of the standard library, no
  # toml++.
  exported=$(nm -DC --defined-only "$so" | cut -d' ' -f3-)
  others=$(grep -vE "^((typeinfo (name )?|vtable |VTT |guard variable )for )?cmdline::|^CMDLINE_$major\$" <<<"$exported" || true)
  [ -z "$others" ] || problem "lib$library.so exports more than cmdline::"$'\n'"$(head -20 <<<"$others")"
  grep -q '^cmdline::' <<<"$exported" || problem "lib$library.so exports nothing of cmdline::"
  echo "release.sh: lib$library.so: SONAME $soname, $(wc -l <<<"$exported") symbols exported"
done
readelf -d "$work/prefix-git/bin/hail" | grep -q "NEEDED.*libcmdline_config.so.$major\]" ||
  problem "hail does not need libcmdline_config.so.$major"

if [ $failed -eq 0 ]; then
  echo "release.sh: $name: the archive builds alone, and find_package, pkg-config and FetchContent (URL, GIT_TAG) consumers build and run"
fi
exit $failed
