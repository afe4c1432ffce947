// The definition check: every defect of a command tree, not just the first.
// A defect is the definer's mistake, never the end user's, so it is found
// here (in a test, or at compile time for constant tables) rather than
// reported by a parse.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/lexicon.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

enum class DefectKind : std::uint8_t {
    unknown_conflict_id,
    conflict_overflow,
    unknown_group_member,
    duplicate_id,
    duplicate_long_name,
    duplicate_short_name,
    duplicate_subcommand_name,
    bad_default,
    required_with_default,
    list_not_last,
    generated_collision,
    too_deep,
    self_conflict,
    duplicate_group_member,
    empty_required_group,
    duplicate_group_name,
    required_positional_beside_subcommands,
    nameless_option,
    bad_long_name,
    bad_short_name,
    bad_subcommand_name,
    optional_before_required,
    default_on_flag,
    trailing_on_option,
    set_true_not_flag,
    append_on_flag,
    named_positional,
    value_name_on_flag,
    bad_env_name,
    global_positional,
    shadowed_global,
    counted_not_flag,
    bad_count_kind,
};

struct DefectKindInfo {
    DefectKind kind;
    std::string_view name;     // kebab case, as describe() prints it
    std::string_view meaning;  // what the definer got wrong, in a line
};

// Every defect kind with its name and meaning, in declaration order: the one
// catalogue the names, the descriptions and the compile-time messages read.
inline constexpr DefectKindInfo defect_kinds[] = {
    {DefectKind::unknown_conflict_id, "unknown-conflict-id", "conflicts_with names no argument of the command"},
    {DefectKind::conflict_overflow, "conflict-overflow", "more conflicts than an argument's table holds"},
    {DefectKind::unknown_group_member, "unknown-group-member", "a group names no argument of the command"},
    {DefectKind::duplicate_id, "duplicate-id", "two arguments of a command share an id"},
    {DefectKind::duplicate_long_name, "duplicate-long-name", "two options of a command share a long name"},
    {DefectKind::duplicate_short_name, "duplicate-short-name", "two options of a command share a short name"},
    {DefectKind::duplicate_subcommand_name, "duplicate-subcommand-name",
     "a subcommand name or alias (hidden ones included) used twice"},
    {DefectKind::bad_default, "bad-default", "a default text that does not convert to the argument's type"},
    {DefectKind::required_with_default, "required-with-default", "a default that could never apply"},
    {DefectKind::list_not_last, "list-not-last", "a list or trailing positional followed by another positional"},
    {DefectKind::generated_collision, "generated-collision", "user entries take every name of a generated one"},
    {DefectKind::too_deep, "too-deep", "subcommands nested deeper than a parse can follow"},
    {DefectKind::self_conflict, "self-conflict", "an argument that conflicts with itself could never be given"},
    {DefectKind::duplicate_group_member, "duplicate-group-member", "a group naming one argument twice"},
    {DefectKind::empty_required_group, "empty-required-group", "a required group no command line can satisfy"},
    {DefectKind::duplicate_group_name, "duplicate-group-name", "two groups of a command share a name"},
    {DefectKind::required_positional_beside_subcommands, "required-positional-beside-subcommands",
     "a required positional beside subcommands, which could then never be reached"},
    {DefectKind::nameless_option, "nameless-option", "an option or flag with neither a long nor a short name"},
    {DefectKind::bad_long_name, "bad-long-name",
     "a long name the scan cannot read back ('=', blanks, a leading '-', ...)"},
    {DefectKind::bad_short_name, "bad-short-name", "a short name other than a printable ASCII character, '-' or '='"},
    {DefectKind::bad_subcommand_name, "bad-subcommand-name", "a name or alias empty, led by '-', or holding blanks"},
    {DefectKind::optional_before_required, "optional-before-required",
     "an optional positional that a later required one makes required"},
    {DefectKind::default_on_flag, "default-on-flag", "a flag's default is never read"},
    {DefectKind::trailing_on_option, "trailing-on-option", "only a list positional can be trailing"},
    {DefectKind::set_true_not_flag, "set-true-not-flag", "set_true takes no value; only a flag can have it"},
    {DefectKind::append_on_flag, "append-on-flag", "a flag takes no value to append"},
    {DefectKind::named_positional, "named-positional", "a positional is never reached by a name"},
    {DefectKind::value_name_on_flag, "value-name-on-flag", "a flag shows no value"},
    {DefectKind::bad_env_name, "bad-env-name", "an environment variable name holding '=' or a NUL byte"},
    {DefectKind::global_positional, "global-positional", "a positional is only ever read at its own command"},
    {DefectKind::shadowed_global, "shadowed-global",
     "a command below a global argument takes its name, so it is never reached there"},
    {DefectKind::counted_not_flag, "counted-not-flag", "only a flag is counted; a value has nothing to count"},
    {DefectKind::bad_count_kind, "bad-count-kind", "a counted flag whose kind is not an unsigned integer"},
};

// The catalogue is indexed by kind.
static_assert([] {
    for (std::size_t i = 0; i < std::size(defect_kinds); ++i) {
        if (static_cast<std::size_t>(defect_kinds[i].kind) != i) return false;
    }
    return static_cast<std::size_t>(DefectKind::bad_count_kind) + 1 == std::size(defect_kinds);
}());

// Kebab-case name of a kind, e.g. "duplicate-long-name".
constexpr std::string_view to_string(DefectKind kind) { return defect_kinds[static_cast<std::size_t>(kind)].name; }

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
// the evaluation at a comparison naming the defect and showing its subject:
//   static_assert(cmdline::is_sound(my_root));
//   // g++:   error: '(((const char*)"all") < (& cmdline::defect_in_definition<
//   //                   cmdline::DefectKind::duplicate_long_name>))' is not a constant expression
//   // clang: note: in call to 'stop_at<cmdline::DefectKind::duplicate_long_name>({3, &"all"[0]})'
// The compiler's first line is still its own remark on the static_assert.
constexpr bool is_sound(const Command& root);

// The same check for a constant definition, refused while the call is
// compiled, so that the compiler's first error names the defect and spells
// its subject out:
//   static_assert(cmdline::is_sound<my_root>());
//   // error: ... incomplete type 'cmdline::defect_in<cmdline::DefectKind::duplicate_long_name, 'a', 'l', 'l'>'
// resolve<Root>() (table.hpp) asks it too.
template <const Command& Root>
constexpr bool is_sound();

// ---- the rules, written once for both uses ----------------------------------

namespace check_detail {

// The chain of commands above the one being checked, for naming it.
struct Where {
    const Command& command;
    const Where* parent;
};

constexpr bool default_converts(const Arg& a) { return a.value_kind().accepts(a.default_text()); }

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

}  // namespace check_detail

// Named in the compiler's message where a constant evaluation of
// is_sound(root) meets a defect of this kind.
template <DefectKind Kind>
inline constexpr char defect_in_definition = 0;

// Never defined: is_sound<Root>() names it with the first defect's kind and
// the characters of its subject.
template <DefectKind Kind, char... Subject>
struct defect_in;

namespace check_detail {

struct FirstDefect {
    bool found = false;
    DefectKind kind{};
    std::string_view subject;
};

constexpr FirstDefect first_defect(const Command& root) {
    FirstDefect first;
    auto report = [&](DefectKind kind, const Where&, std::string_view subject, char) {
        if (!first.found) first = {true, kind, subject};
    };
    check_command(Where{root, nullptr}, 0, report);
    return first;
}

// Fails a constant evaluation on purpose: comparing the addresses of
// unrelated objects is not a constant expression, and the compiler prints
// both, the object named for the defect and the string the subject views.
template <DefectKind Kind>
constexpr void stop_at(std::string_view subject) {
    if (!std::is_constant_evaluated()) return;
    if (subject.data() < &defect_in_definition<Kind>) return;
}

// The stop for each kind, indexed by kind: a kind found while evaluating
// becomes the template argument of the stop named for it.
template <std::size_t... I>
constexpr auto stops_by_kind(std::index_sequence<I...>) {
    return std::array<void (*)(std::string_view), sizeof...(I)>{&stop_at<static_cast<DefectKind>(I)>...};
}
inline constexpr auto stops = stops_by_kind(std::make_index_sequence<std::size(defect_kinds)>());

// Enough of a subject to recognise it in a message.
inline constexpr std::size_t subject_shown = 64;

template <const Command& Root, std::size_t... I>
constexpr bool refuse(std::index_sequence<I...>) {
    constexpr FirstDefect first = first_defect(Root);
    return sizeof(defect_in<first.kind, first.subject[I]...>) == 0;
}

}  // namespace check_detail

constexpr std::size_t count_defects(const Command& root) {
    std::size_t count = 0;
    auto report = [&](DefectKind, const check_detail::Where&, std::string_view, char) { ++count; };
    check_detail::check_command(check_detail::Where{root, nullptr}, 0, report);
    return count;
}

constexpr bool is_sound(const Command& root) {
    const check_detail::FirstDefect first = check_detail::first_defect(root);
    if (first.found) check_detail::stops[static_cast<std::size_t>(first.kind)](first.subject);
    return !first.found;
}

template <const Command& Root>
constexpr bool is_sound() {
    constexpr check_detail::FirstDefect first = check_detail::first_defect(Root);
    if constexpr (first.found) {
        constexpr std::size_t shown = std::min(first.subject.size(), check_detail::subject_shown);
        return check_detail::refuse<Root>(std::make_index_sequence<shown>());
    } else {
        return true;
    }
}

}  // namespace cmdline
