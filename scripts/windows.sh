#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The engine's core for Windows: cross-built with Debian's MinGW-w64 (g++ 12,
# posix threads, C++23; cmake/mingw-w64.cmake) with GoogleTest from Debian's
# sources, and its tests run under wine64. What the tests meet that is POSIX
# only is left out, by name, below. The programs must need no DLL but
# Windows' own.
#
#   scripts/windows.sh            build dir: build-windows (WINDOWS_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh --windows
build=${WINDOWS_BUILD_DIR:-$root/build-windows}

# toml++ is header-only: its headers alone, so that the cross build never
# reads the rest of the host's /usr/include.
rm -rf "$build/toml" && mkdir -p "$build/toml"
cp -r /usr/include/toml++ "$build/toml/"
cmake -S tests/windows -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMDLINE_TOMLPLUSPLUS_INCLUDE_DIR="$build/toml" >/dev/null
cmake --build "$build"

for exe in "$build/cmdline_tests.exe"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  others=$(grep -vE '^(kernel32|msvcrt|ucrtbase|api-ms-win-.*|user32|advapi32|shell32|ws2_32|bcrypt)\.dll$' <<<"$dlls" || true)
  if [ -n "$others" ]; then
    echo "windows.sh: $(basename "$exe") needs DLLs that Windows does not bring: $others" >&2
    exit 1
  fi
done
[ -f "$build/cmdline/libcmdline_config.a" ] || { echo "windows.sh: the TOML reader was not built" >&2; exit 1; }

# POSIX only, so not run here:
#   RecordJson.StringsAreEscapedAndMadeUtf8  makes paths of bytes that are
#                      not UTF-8, which Windows' UTF-16 names cannot hold.
# (Not built: cmdline_shell_quote_test, which reads words back through sh, and
# cmdline_man_test, which runs mandoc, groff and man on the page: the manual
# is for POSIX systems, as the Debian package is. The MCP server is POSIX's:
# on Windows <NAME>_MCP says so.)
posix_only='RecordJson.StringsAreEscapedAndMadeUtf8'
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
"$wine" "$build/cmdline_tests.exe" --gtest_filter="-$posix_only" --gtest_brief=1
echo "windows.sh: the engine's tests passed under $("$wine" --version 2>/dev/null || echo wine)"
