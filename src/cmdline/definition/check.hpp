// The definition check: every defect of a command tree, not just the first.
// A defect is the definer's mistake, never the end user's, so it is found
// here (in a test, or at compile time for constant tables) rather than
// reported by a parse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/value_kind.hpp"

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

// How many defects `root` has. Usable in a constant expression, so a
// constant definition can be checked where it is written:
//   static_assert(cmdline::count_defects(my_root) == 0);
// (At compile time a text default is not checked for UTF-8.)
constexpr std::size_t count_defects(const Command& root);

// ---- the rules, written once for both uses ----------------------------------

namespace check_detail {

// The chain of commands above the one being checked, for naming it.
struct Where {
    const Command& command;
    const Where* parent;
};

constexpr bool default_converts(const Arg& a) { return a.value_kind().accepts(a.default_text()); }

constexpr bool is_generated_name(const Command& c, const Arg& a) {
    if (a.is_positional()) return false;
    const bool help = c.has_help_flag() && (a.long_name() == "help" || a.short_name() == 'h');
    const bool version = !c.version().empty() && (a.long_name() == "version" || a.short_name() == 'V');
    return help || version;
}

// Calls report(kind, where, subject, short_subject) for each defect.
template <class Report>
constexpr void check_arguments(const Where& where, Report& report) {
    const Command& c = where.command;
    const auto args = c.args();
    bool after_list = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Arg& a = args[i];
        for (std::size_t j = 0; j < i; ++j) {
            const Arg& b = args[j];
            if (a.id() == b.id()) report(DefectKind::duplicate_id, where, a.id(), '\0');
            if (a.is_positional() || b.is_positional()) continue;
            if (!a.long_name().empty() && a.long_name() == b.long_name())
                report(DefectKind::duplicate_long_name, where, a.long_name(), '\0');
            if (a.short_name() != 0 && a.short_name() == b.short_name())
                report(DefectKind::duplicate_short_name, where, std::string_view{}, a.short_name());
        }
        for (std::string_view other : a.conflicts()) {
            if (!c.has_arg(other)) report(DefectKind::unknown_conflict_id, where, other, '\0');
        }
        if (a.conflicts_overflowed()) report(DefectKind::conflict_overflow, where, a.id(), '\0');
        if (a.has_default()) {
            if (a.is_required()) report(DefectKind::required_with_default, where, a.id(), '\0');
            if (!default_converts(a)) report(DefectKind::bad_default, where, a.id(), '\0');
        }
        if (a.is_positional()) {
            if (after_list) report(DefectKind::list_not_last, where, a.id(), '\0');
            if (a.takes_many() || a.is_trailing()) after_list = true;
        }
        if (is_generated_name(c, a)) report(DefectKind::generated_collision, where, a.id(), '\0');
    }
    for (const ArgGroup& g : c.groups()) {
        for (std::string_view member : g.members) {
            if (!c.has_arg(member)) report(DefectKind::unknown_group_member, where, member, '\0');
        }
    }
}

template <class Report>
constexpr void check_subcommand_names(const Where& where, Report& report) {
    const auto subs = where.command.subcommands();
    // Each name or alias against every one before it, in definition order.
    auto seen_before = [&](std::size_t sub_index, std::size_t alias_index, std::string_view name) {
        for (std::size_t i = 0; i <= sub_index; ++i) {
            const std::size_t names = i < sub_index ? subs[i].aliases().size() + 1 : alias_index;
            for (std::size_t k = 0; k < names; ++k) {
                if ((k == 0 ? subs[i].name() : subs[i].aliases()[k - 1].name) == name) return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < subs.size(); ++i) {
        for (std::size_t k = 0; k <= subs[i].aliases().size(); ++k) {
            const std::string_view name = k == 0 ? subs[i].name() : subs[i].aliases()[k - 1].name;
            if (seen_before(i, k, name)) report(DefectKind::duplicate_subcommand_name, where, name, '\0');
        }
    }
    for (const Command& sub : subs) {
        if (sub.answers_to("help")) report(DefectKind::generated_collision, where, std::string_view("help"), '\0');
    }
}

template <class Report>
constexpr void check_command(const Where& where, std::size_t depth, Report& report) {
    if (depth > max_command_depth) report(DefectKind::too_deep, where, where.command.name(), '\0');
    check_arguments(where, report);
    check_subcommand_names(where, report);
    for (const Command& sub : where.command.subcommands()) check_command(Where{sub, &where}, depth + 1, report);
}

}  // namespace check_detail

constexpr std::size_t count_defects(const Command& root) {
    std::size_t count = 0;
    auto report = [&](DefectKind, const check_detail::Where&, std::string_view, char) { ++count; };
    check_detail::check_command(check_detail::Where{root, nullptr}, 0, report);
    return count;
}

}  // namespace cmdline
