// SPDX-License-Identifier: MIT
// A vector of words as one line of shell input, for logs and for "run this
// to reproduce" messages: the shell gives back exactly those words.
//
// A word is quoted only when it needs it, so `prog run x --period=60` stays
// as it is. Words of printable ASCII are quoted the POSIX way ('...', with
// '\'' for a quote), which every POSIX sh reads. Words holding any other
// byte (a newline, a control character, anything not ASCII, bytes that are
// not UTF-8) are written as $'...' with each such byte escaped, so the line
// stays ASCII and on one line: bash, ksh and zsh read that form back byte for
// byte whatever the locale (dash, Debian's /bin/sh, does not).
#pragma once

#include <cstddef>
#include "cmdline/expected.hpp"
#include <span>
#include <string>
#include <string_view>

namespace cmdline {

// A word that no shell input can carry (it holds a NUL byte).
struct NoShellForm {
    std::size_t word = 0;  // its index among the words; 0 for a single word
    std::string message;   // the word, escaped, and why, as one line to show
};

// One word as shell input.
cmdline::expected<std::string, NoShellForm> shell_quoted(std::string_view word);

// The words quoted and joined by single spaces. A first word that a shell
// reserves ("time", "if", "!", "{") is quoted too, so that the line runs it
// as a command.
cmdline::expected<std::string, NoShellForm> shell_line(std::span<const std::string> words);

}  // namespace cmdline
