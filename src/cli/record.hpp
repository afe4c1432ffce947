// The grammar's use of the record layer: its command info (with the variant
// name a command renders as) and its policy that every list is trailing.
#pragma once

#include <string_view>

#include "cmdline/record/record.hpp"

namespace zorv {

using cmdline::nested;

struct CommandInfo {
    std::string_view variant;  // the name a command renders as
    std::string_view name;     // command name on the command line
    std::string_view about;
    bool hidden = false;

    // In this grammar every list is trailing: once its first value is taken,
    // every later word is one of them.
    constexpr operator cmdline::CommandInfo() const {
        return {.name = name, .about = about, .hidden = hidden, .trailing_lists = true};
    }
};

// Every long name of the grammar is the kebab-case form of its id, as the
// engine's helpers give it: `flag<"pulse_psyche">()` is --pulse-psyche.
using cmdline::field;
using cmdline::flag;
using cmdline::option;
using cmdline::positional;

}  // namespace zorv
