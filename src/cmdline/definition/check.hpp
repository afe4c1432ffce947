// The definition check: every defect of a command tree, not just the first.
// A defect is the definer's mistake, never the end user's, so it is found
// here (in a test, or at compile time for constant tables) rather than
// reported by a parse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/entries.hpp"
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
    generated_collision,      // user entries take every name of a generated one
    too_deep,                 // subcommands nested deeper than a parse can follow
    self_conflict,            // an argument that conflicts with itself could never be given
    duplicate_group_member,   // a group naming one argument twice
    empty_required_group,     // a required group no command line can satisfy
    duplicate_group_name,
    required_positional_beside_subcommands,  // the subcommands could never be reached
    nameless_option,          // an option or flag with neither a long nor a short name
    bad_long_name,            // a long name the scan cannot read back ('=', blanks, a leading '-', ...)
    bad_short_name,           // a short name other than a printable ASCII character, '-' or '='
    bad_subcommand_name,      // a name or alias empty, led by '-', or holding blanks
    optional_before_required, // an optional positional that a later required one makes required
    default_on_flag,          // a flag's default is never read
    trailing_on_option,       // only a list positional can be trailing
    set_true_not_flag,        // set_true takes no value; only a flag can have it
    append_on_flag,           // a flag takes no value to append
    named_positional,         // a positional is never reached by a name
    value_name_on_flag,       // a flag shows no value
    bad_env_name,             // an environment variable name holding '=' or a NUL byte
    global_positional,        // a positional is only ever read at its own command
    shadowed_global,          // a command below a global argument takes its name, so it is never reached there
    counted_not_flag,         // only a flag is counted; a value has nothing to count
    bad_count_kind,           // a counted flag whose kind is not an unsigned integer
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

// How many defects `root` has. Usable in a constant expression.
constexpr std::size_t count_defects(const Command& root);

// True when `root` has no defect. In a constant expression a defect stops
// the evaluation in a function named for it, so the compiler's message says
// which defect and shows its subject:
//   static_assert(cmdline::is_sound(my_root));
//   // error: ... in 'constexpr' expansion of 'cmdline::defect::duplicate_long_name(subject)'
//   //        ... ("all"[0]) ... is not a constant expression
constexpr bool is_sound(const Command& root);

// ---- the rules, written once for both uses ----------------------------------

namespace check_detail {

// The chain of commands above the one being checked, for naming it.
struct Where {
    const Command& command;
    const Where* parent;
};

constexpr bool default_converts(const Arg& a) { return a.value_kind().accepts(a.default_text()); }

// A byte no name may hold: a blank or a control byte.
constexpr bool is_blank_or_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

constexpr bool has_blank_or_control(std::string_view name) {
    for (char c : name) {
        if (is_blank_or_control(c)) return true;
    }
    return false;
}

// A long name the scan reads back from "--NAME" and "--NAME=VALUE".
constexpr bool is_readable_long_name(std::string_view name) {
    return !name.empty() && name.front() != '-' && name.find('=') == std::string_view::npos &&
           !has_blank_or_control(name);
}

// A short name the scan reads back from "-N", alone or in a cluster.
constexpr bool is_readable_short_name(char c) { return c > 0x20 && c < 0x7f && c != '-' && c != '='; }

// A subcommand name or alias a command line can hold as one word that is not an option.
constexpr bool is_readable_subcommand_name(std::string_view name) {
    return !name.empty() && name.front() != '-' && !has_blank_or_control(name);
}

// An environment variable name a lookup reads as given: '=' ends a name in
// the environment block and a NUL ends it for getenv, so either would read
// another variable.
constexpr bool is_readable_env_name(std::string_view name) {
    for (char c : name) {
        if (c == '=' || c == '\0') return false;
    }
    return true;
}

// A kind every value of which is a count: a count is written back as that
// many words, and a value the environment gives must be one too.
constexpr bool is_count_kind(const ValueKind& kind) {
    return same_kind(kind, kinds::u8) || same_kind(kind, kinds::u16) || same_kind(kind, kinds::u32) ||
           same_kind(kind, kinds::u64);
}

// The generated flags lost to user arguments, by the rule the entries follow.
template <class Report>
constexpr void check_generated_flags(const Where& where, Report& report) {
    const Command& c = where.command;
    auto check = [&](std::string_view long_name, char short_name) {
        if (generated_names_left(c, long_name, short_name) != GeneratedNames::none) return;
        for (const Arg& a : c.args()) {
            if (!a.is_positional() && a.long_name() == long_name)
                report(DefectKind::generated_collision, where, a.id(), '\0');
        }
    };
    if (c.has_help_flag()) check("help", 'h');
    if (!c.version().empty()) check("version", 'V');
}

// What an argument of one kind was given that only another kind reads.
template <class Report>
constexpr void check_settings(const Where& where, const Arg& a, Report& report) {
    switch (a.kind()) {
        case ArgKind::positional:
            if (!a.long_name().empty() || a.short_name() != 0)
                report(DefectKind::named_positional, where, a.id(), '\0');
            if (a.action() == Action::set_true) report(DefectKind::set_true_not_flag, where, a.id(), '\0');
            break;
        case ArgKind::flag:
            if (a.has_default()) report(DefectKind::default_on_flag, where, a.id(), '\0');
            if (a.is_trailing()) report(DefectKind::trailing_on_option, where, a.id(), '\0');
            if (a.action() == Action::append) report(DefectKind::append_on_flag, where, a.id(), '\0');
            if (!a.value_name().empty()) report(DefectKind::value_name_on_flag, where, a.id(), '\0');
            break;
        case ArgKind::option:
            if (a.is_trailing()) report(DefectKind::trailing_on_option, where, a.id(), '\0');
            if (a.action() == Action::set_true) report(DefectKind::set_true_not_flag, where, a.id(), '\0');
            break;
    }
    if (!is_readable_env_name(a.env())) report(DefectKind::bad_env_name, where, a.id(), '\0');
    if (a.is_counted()) {
        if (a.kind() != ArgKind::flag) {
            report(DefectKind::counted_not_flag, where, a.id(), '\0');
        } else if (!is_count_kind(a.value_kind())) {
            report(DefectKind::bad_count_kind, where, a.id(), '\0');
        }
    }
    if (a.is_positional()) {
        // Positional words go to the command being read; a global one would
        // only have its checks put off to the end of the words.
        if (a.is_global()) report(DefectKind::global_positional, where, a.id(), '\0');
        return;
    }
    if (a.long_name().empty() && a.short_name() == 0) report(DefectKind::nameless_option, where, a.id(), '\0');
    if (!a.long_name().empty() && !is_readable_long_name(a.long_name()))
        report(DefectKind::bad_long_name, where, a.id(), '\0');
    if (a.short_name() != 0 && !is_readable_short_name(a.short_name()))
        report(DefectKind::bad_short_name, where, a.id(), '\0');
}

// Calls report(kind, where, subject, short_name) for each defect: the
// subject is an id or a name; short_name is set where a short name is
// concerned, with the id of its argument as the subject.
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
                report(DefectKind::duplicate_short_name, where, a.id(), a.short_name());
        }
        for (std::string_view other : a.conflicts()) {
            if (other == a.id()) {
                report(DefectKind::self_conflict, where, a.id(), '\0');
            } else if (!c.has_arg(other)) {
                report(DefectKind::unknown_conflict_id, where, other, '\0');
            }
        }
        if (a.conflicts_overflowed()) report(DefectKind::conflict_overflow, where, a.id(), '\0');
        if (a.has_default()) {
            if (a.is_required()) report(DefectKind::required_with_default, where, a.id(), '\0');
            if (!default_converts(a)) report(DefectKind::bad_default, where, a.id(), '\0');
        }
        check_settings(where, a, report);
        if (a.is_positional()) {
            if (after_list) report(DefectKind::list_not_last, where, a.id(), '\0');
            if (a.takes_many() || a.is_trailing()) after_list = true;
            if (a.is_required() && c.has_subcommands())
                report(DefectKind::required_positional_beside_subcommands, where, a.id(), '\0');
            if (!a.is_required() && !a.takes_many()) {
                for (std::size_t k = i + 1; k < args.size(); ++k) {
                    if (args[k].is_positional() && args[k].is_required()) {
                        report(DefectKind::optional_before_required, where, a.id(), '\0');
                        break;
                    }
                }
            }
        }
    }
    check_generated_flags(where, report);
}

template <class Report>
constexpr void check_groups(const Where& where, Report& report) {
    const Command& c = where.command;
    const auto groups = c.groups();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const ArgGroup& g = groups[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (groups[j].name == g.name) report(DefectKind::duplicate_group_name, where, g.name, '\0');
        }
        if (g.required && g.members.empty()) report(DefectKind::empty_required_group, where, g.name, '\0');
        for (std::size_t m = 0; m < g.members.size(); ++m) {
            const std::string_view member = g.members[m];
            if (!c.has_arg(member)) report(DefectKind::unknown_group_member, where, member, '\0');
            for (std::size_t k = 0; k < m; ++k) {
                if (g.members[k] == member) report(DefectKind::duplicate_group_member, where, member, '\0');
            }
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
            if (!is_readable_subcommand_name(name)) report(DefectKind::bad_subcommand_name, where, name, '\0');
            if (seen_before(i, k, name)) report(DefectKind::duplicate_subcommand_name, where, name, '\0');
        }
    }
    for (const Command& sub : subs) {
        if (sub.answers_to("help")) report(DefectKind::generated_collision, where, std::string_view("help"), '\0');
    }
}

// A name of `command` the scan finds before an ancestor's global one: a
// user argument's, or a generated flag's it offers.
constexpr bool takes_long_name(const Command& command, std::string_view name) {
    if (user_long_slot(command, name) != command.args().size()) return true;
    return (name == generated_long_name(Generated::help) && offers(command, Generated::help)) ||
           (name == generated_long_name(Generated::version) && offers(command, Generated::version));
}
constexpr bool takes_short_name(const Command& command, char name) {
    if (user_short_slot(command, name) != command.args().size()) return true;
    return (name == generated_short_name(Generated::help) && offers(command, Generated::help)) ||
           (name == generated_short_name(Generated::version) && offers(command, Generated::version));
}

// The global arguments of every command above this one, against this
// command's own names: the scan looks a name up here first, so a global
// whose name is taken here could not be given here, and help and completion
// would list both.
template <class Report>
constexpr void check_shadowed_globals(const Where& where, Report& report) {
    const Command& c = where.command;
    for (const Where* above = where.parent; above != nullptr; above = above->parent) {
        for (const Arg& g : above->command.args()) {
            if (!g.is_global() || g.is_positional()) continue;
            if (!g.long_name().empty() && takes_long_name(c, g.long_name()))
                report(DefectKind::shadowed_global, where, g.long_name(), '\0');
            if (g.short_name() != 0 && takes_short_name(c, g.short_name()))
                report(DefectKind::shadowed_global, where, g.id(), g.short_name());
        }
    }
}

template <class Report>
constexpr void check_command(const Where& where, std::size_t depth, Report& report) {
    if (depth > max_command_depth) report(DefectKind::too_deep, where, where.command.name(), '\0');
    check_arguments(where, report);
    check_shadowed_globals(where, report);
    check_groups(where, report);
    check_subcommand_names(where, report);
    for (const Command& sub : where.command.subcommands()) check_command(Where{sub, &where}, depth + 1, report);
}

// Fails a constant evaluation on purpose, showing `subject`: comparing the
// addresses of unrelated objects is not a constant expression, and the
// compiler prints the string the subject views when it says so.
constexpr void stop_constant_evaluation(std::string_view subject) {
    if (!std::is_constant_evaluated()) return;
    const char unrelated = 0;
    if (subject.data() < &unrelated) return;
}

}  // namespace check_detail

// One function per defect kind, named for it: a constant evaluation that
// meets a defect stops inside the one named for that defect.
namespace defect {

constexpr void unknown_conflict_id(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void conflict_overflow(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void unknown_group_member(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void duplicate_id(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void duplicate_long_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void duplicate_short_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void duplicate_subcommand_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void bad_default(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void required_with_default(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void list_not_last(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void generated_collision(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void too_deep(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void self_conflict(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void duplicate_group_member(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void empty_required_group(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void duplicate_group_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void required_positional_beside_subcommands(std::string_view subject) {
    check_detail::stop_constant_evaluation(subject);
}
constexpr void nameless_option(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void bad_long_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void bad_short_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void bad_subcommand_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void optional_before_required(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void default_on_flag(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void trailing_on_option(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void set_true_not_flag(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void append_on_flag(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void named_positional(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void value_name_on_flag(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void bad_env_name(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void global_positional(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void shadowed_global(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void counted_not_flag(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }
constexpr void bad_count_kind(std::string_view subject) { check_detail::stop_constant_evaluation(subject); }

}  // namespace defect

namespace check_detail {

constexpr void stop_at(DefectKind kind, std::string_view subject) {
    switch (kind) {
        case DefectKind::unknown_conflict_id: return defect::unknown_conflict_id(subject);
        case DefectKind::conflict_overflow: return defect::conflict_overflow(subject);
        case DefectKind::unknown_group_member: return defect::unknown_group_member(subject);
        case DefectKind::duplicate_id: return defect::duplicate_id(subject);
        case DefectKind::duplicate_long_name: return defect::duplicate_long_name(subject);
        case DefectKind::duplicate_short_name: return defect::duplicate_short_name(subject);
        case DefectKind::duplicate_subcommand_name: return defect::duplicate_subcommand_name(subject);
        case DefectKind::bad_default: return defect::bad_default(subject);
        case DefectKind::required_with_default: return defect::required_with_default(subject);
        case DefectKind::list_not_last: return defect::list_not_last(subject);
        case DefectKind::generated_collision: return defect::generated_collision(subject);
        case DefectKind::too_deep: return defect::too_deep(subject);
        case DefectKind::self_conflict: return defect::self_conflict(subject);
        case DefectKind::duplicate_group_member: return defect::duplicate_group_member(subject);
        case DefectKind::empty_required_group: return defect::empty_required_group(subject);
        case DefectKind::duplicate_group_name: return defect::duplicate_group_name(subject);
        case DefectKind::required_positional_beside_subcommands:
            return defect::required_positional_beside_subcommands(subject);
        case DefectKind::nameless_option: return defect::nameless_option(subject);
        case DefectKind::bad_long_name: return defect::bad_long_name(subject);
        case DefectKind::bad_short_name: return defect::bad_short_name(subject);
        case DefectKind::bad_subcommand_name: return defect::bad_subcommand_name(subject);
        case DefectKind::optional_before_required: return defect::optional_before_required(subject);
        case DefectKind::default_on_flag: return defect::default_on_flag(subject);
        case DefectKind::trailing_on_option: return defect::trailing_on_option(subject);
        case DefectKind::set_true_not_flag: return defect::set_true_not_flag(subject);
        case DefectKind::append_on_flag: return defect::append_on_flag(subject);
        case DefectKind::named_positional: return defect::named_positional(subject);
        case DefectKind::value_name_on_flag: return defect::value_name_on_flag(subject);
        case DefectKind::bad_env_name: return defect::bad_env_name(subject);
        case DefectKind::global_positional: return defect::global_positional(subject);
        case DefectKind::shadowed_global: return defect::shadowed_global(subject);
        case DefectKind::counted_not_flag: return defect::counted_not_flag(subject);
        case DefectKind::bad_count_kind: return defect::bad_count_kind(subject);
    }
}

}  // namespace check_detail

constexpr std::size_t count_defects(const Command& root) {
    std::size_t count = 0;
    auto report = [&](DefectKind, const check_detail::Where&, std::string_view, char) { ++count; };
    check_detail::check_command(check_detail::Where{root, nullptr}, 0, report);
    return count;
}

constexpr bool is_sound(const Command& root) {
    bool sound = true;
    auto report = [&](DefectKind kind, const check_detail::Where&, std::string_view subject, char) {
        if (sound) check_detail::stop_at(kind, subject);
        sound = false;
    };
    check_detail::check_command(check_detail::Where{root, nullptr}, 0, report);
    return sound;
}

}  // namespace cmdline
