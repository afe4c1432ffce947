// SPDX-License-Identifier: MIT
// Finding the pieces of a definition by name, for tests that hold what the
// table resolved against what was declared (the engine reads the table).
#pragma once

#include <string_view>

#include "cmdline/definition/command.hpp"

namespace test_support {

// The argument of `command` with this id; null when none.
inline const cmdline::Arg* find_arg(const cmdline::Command& command, std::string_view id) {
    for (const cmdline::Arg& a : command.args()) {
        if (a.id() == id) return &a;
    }
    return nullptr;
}

// The defined subcommand of `command` answering to `word` (its name or an alias); null when none.
inline const cmdline::Command* find_subcommand(const cmdline::Command& command, std::string_view word) {
    for (const cmdline::Command& sub : command.subcommands()) {
        if (sub.answers_to(word)) return &sub;
    }
    return nullptr;
}

}  // namespace test_support
