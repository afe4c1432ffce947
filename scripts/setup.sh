#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the tests need, when they are missing.
#   scripts/setup.sh            what the build and the test suite need
#   scripts/setup.sh --checks   also valgrind, clang 19 with libFuzzer, hyperfine
#   scripts/setup.sh --matrix   also what scripts/matrix.sh builds with: clang 19, libc++ 19
#   scripts/setup.sh --windows  also MinGW-w64, wine and GoogleTest's sources
set -euo pipefail
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libicu-dev pkg-config
  # The manual page's checks and the .deb's: the linters, man(1), dpkg-deb, lintian and
  # dpkg-shlibdeps for a package of a dynamically linked zorv (sanitizer builds).
  # groff-base is the groff that man(1) uses; the full groff adds only printer
  # and X11 devices.
  mandoc groff-base man-db dpkg dpkg-dev lintian
  # The shells and tmux run the tab-completion tests.
  bash-completion zsh fish tmux
  # toml++: the engine's configuration-file library (cmdline::config).
  libtomlplusplus-dev
  # tl::expected: the engine's result type in C++20 (C++23 has std::expected).
  libexpected-dev)
if [ "${1:-}" = "--checks" ]; then
  # clang 19: libstdc++ 12's <expected> needs a clang newer than Debian's default 14.
  packages+=(valgrind clang-19 libclang-rt-19-dev hyperfine clang-format libcli11-dev)
fi
if [ "${1:-}" = "--matrix" ]; then
  # The compiler rows: clang 19 on libstdc++ and on libc++, whose missing
  # from_chars for double fast_float stands in for.
  packages+=(clang-19 libc++-19-dev libc++abi-19-dev libfast-float-dev)
fi
if [ "${1:-}" = "--windows" ]; then
  # scripts/windows.sh: MinGW-w64's g++ 12 (posix threads), wine, GoogleTest's sources.
  packages+=(g++-mingw-w64-x86-64-posix wine64 googletest)
fi
# node and npm run the agent interface's real clients (tests/agent: ajv, the MCP
# SDK): Debian's, unless the machine has them already (a Node.js package that
# brings its own npm conflicts with Debian's npm).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
