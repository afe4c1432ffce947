// The definition check: every defect of a command tree, not just the first.
// A defect is the definer's mistake, never the end user's, so it is found
// here (in a test, or at compile time for constant tables) rather than
// reported by a parse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.hpp"

namespace cmdline {

enum class DefectKind : std::uint8_t {
    unknown_conflict_id,      // conflicts_with names no argument of the command
    conflict_overflow,        // more conflicts than an argument's table holds
    unknown_group_member,     // a group names no argument of the command
    duplicate_id,
    duplicate_long_name,
    duplicate_short_name,
    duplicate_subcommand_name,  // a name or alias (hidden ones included) used twice
    bad_default,              // a default text that does not convert to the argument's type
    required_with_default,    // a default that could never apply
    list_not_last,            // a list or trailing positional followed by another positional
    generated_collision,      // a user entry takes a name of a generated one
    too_deep,                 // subcommands nested deeper than a parse can follow
};

std::string_view to_string(DefectKind kind);

struct Defect {
    DefectKind kind;
    std::string command;  // the command's path from the root, "prog sub"
    std::string subject;  // the argument id, name or subcommand concerned
};

// Every defect of `root` and its subcommands, in definition order.
std::vector<Defect> check_definition(const Command& root);

// "prog sub: duplicate-long-name: --all", one line per defect.
std::string describe(const std::vector<Defect>& defects);

}  // namespace cmdline
