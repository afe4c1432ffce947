// SPDX-License-Identifier: MIT
// Every declared fact of an argument, as one plain value.
//
// A fact is declared once, here: the builders (Arg and the record layer's
// shape-typed arguments, through one set of setters in arg.hpp) hold one of
// these and set its members, the walk copies it whole into the resolved row
// (ArgRow derives from it) before it judges the rules, and every reader of
// the table, help among them, reads the same members. A new fact is a member
// here, its setter and its rule in the walk. A command's facts are the same
// (CommandFacts, command.hpp). An argument's relations to others (conflicts,
// requirements, overrides, conditional defaults: ArgRelations, relations.hpp)
// are declared beside these and resolved into parts of the table of their
// own, so a row, which a constant table holds for each argument, carries
// none of their lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/value_check.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

// Lists the values of an argument at completion time, for values only the
// tool knows (names of its own things); see cmdline/complete/complete.hpp.
class ValueCandidates;
using ValueCompleter = void (*)(ValueCandidates& out);

// A default read when the program runs, for a record member whose
// initialiser the compiler cannot read (record/record.hpp): it gives the
// text, in static storage, empty for none. Nothing at compile time sees it.
using DefaultReader = std::string_view (*)();

// An argument's form on the command line (its value's kind is a ValueKind).
enum class ArgForm : std::uint8_t { positional, flag, option };

enum class Action : std::uint8_t {
    set,       // a single value; a second occurrence is an argument conflict
    set_true,  // a flag: false when absent, true when given
    append,    // a list: every value, in command-line order
    count,     // a counted flag: how many times it was given ("-vvv" is 3)
};

struct ArgFacts {
    std::string_view id;
    std::string_view long_name;   // as typed after "--"; empty when none
    std::string_view value_name;  // as declared; empty when none (help then shows the id in upper case)
    const ValueKind* value_kind = &kinds::text;  // what its values must look like and read as
    ValueChecks checks;                          // what they must be beyond that: a range, a check
    std::string_view stated_default;
    DefaultReader default_reader = nullptr;  // a default read when the program runs
    std::string_view env;  // the environment variable it falls back to; empty when none
    std::string_view help;
    ValueCompleter completer = nullptr;
    // The small facts last, together.
    ArgForm form = ArgForm::positional;
    char short_name = 0;  // 0 when none
    Action action = Action::set;
    bool required = false;
    bool has_stated_default = false;  // a default known when the definition was written
    bool trailing = false;   // a list positional that takes every word after its first
    bool global = false;     // accepted below its command too; its value stays its command's
    bool negatable = false;  // a flag cleared by "--no-" and its long name
    bool exclusive = false;  // given, no other argument of its command may be

    constexpr bool is_positional() const { return form == ArgForm::positional; }
    constexpr bool takes_value() const { return form != ArgForm::flag; }
    constexpr bool takes_many() const { return action == Action::append; }
    constexpr bool is_counted() const { return action == Action::count; }
    // May be given more than once: a list, a counted flag, or a negatable
    // flag (the last of its names given wins).
    constexpr bool repeatable() const { return action == Action::append || action == Action::count || negatable; }
    // Its default: one stated in the definition, or one read when the
    // program runs from a record member's initialiser.
    constexpr bool has_default() const { return has_stated_default || !read_default().empty(); }
    constexpr std::string_view default_text() const { return has_stated_default ? stated_default : read_default(); }
    constexpr std::string_view read_default() const {
        if (default_reader == nullptr || std::is_constant_evaluated()) return {};
        return default_reader();
    }
};

}  // namespace cmdline
