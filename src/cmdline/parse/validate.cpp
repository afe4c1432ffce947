// The steps after the reading of words: a value's check against its kind,
// a command's validation and its defaults.
#include "cmdline/parse/validate.hpp"

#include <string>

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/text/suggest.hpp"

namespace cmdline {
namespace {

// The word of an enumeration closest to `value`.
std::string similar_word(const ValueKind& kind, std::string_view value) {
    Suggester suggester(value);
    for (const KindWord& w : kind.words) suggester.consider(w.word);
    return std::string(suggester.best());
}

bool covers(Covered covered, const Arg& arg) {
    if (covered == Covered::all) return true;
    switch (covered) {
        case Covered::all: return true;
        case Covered::all_but_global: return !arg.is_global();
        case Covered::global_only: return arg.is_global();
    }
    return true;
}

}  // namespace

std::expected<void, Error> check_value(const Arg& arg, std::string_view value, ValueSource source) {
    const ValueKind& kind = arg.value_kind();
    std::string why;
    const ValueFault fault = kind.fault_of(value, &why);
    if (fault == ValueFault::none) return {};
    Error e;
    e.word = value;
    e.argument = display_name(arg);
    if (source == ValueSource::environment) e.environment = arg.env();
    if (fault == ValueFault::not_utf8) {
        e.kind = ErrorKind::invalid_utf8;
        return std::unexpected(std::move(e));
    }
    e.kind = ErrorKind::value_validation;
    e.in_default = source == ValueSource::default_value;
    if (why.empty()) {
        e.expected = expected_wording(kind);
    } else {
        e.reason = std::move(why);
    }
    if (kind.enumeration) e.suggestion = similar_word(kind, value);
    return std::unexpected(std::move(e));
}

std::expected<void, Error> validate(const Command& command, const Matches& matches, Covered covered) {
    // Results built from `command` hold each argument at its position there.
    auto value_of = [&](const Arg& arg) -> const MatchedValue& {
        return matches.values()[static_cast<std::size_t>(&arg - command.args().data())];
    };
    // Conflicts, declared on either side, between arguments actually given.
    const Arg* first = nullptr;
    const Arg* second = nullptr;
    for_each_conflict(command, [&](const Arg& declarer, const Arg& other) {
        if (first || value_of(declarer).source != ValueSource::command_line ||
            value_of(other).source != ValueSource::command_line)
            return;
        if (covered == Covered::global_only && !declarer.is_global() && !other.is_global()) return;
        first = &declarer;
        second = &other;
    });
    if (first) {
        Error e;
        e.kind = ErrorKind::argument_conflict;
        e.argument = display_name(*first);
        e.other = display_name(*second);
        return std::unexpected(std::move(e));
    }
    for (const Arg& arg : command.args()) {
        if (arg.is_required() && !value_of(arg).has_value() && covers(covered, arg)) {
            Error e;
            e.kind = ErrorKind::missing_required_argument;
            e.argument = display_name(arg);
            return std::unexpected(std::move(e));
        }
    }
    for (const ArgGroup& group : command.groups()) {
        if (group.multiple && !group.required) continue;  // a name for a set: it constrains nothing
        // A group with a global member is checked once that member can no
        // longer be given: at the end of the words.
        bool has_global = false;
        for (std::string_view member : group.members) {
            const Arg* a = command.find_arg(member);
            has_global = has_global || (a && a->is_global());
        }
        if (covered == Covered::all_but_global && has_global) continue;
        if (covered == Covered::global_only && !has_global) continue;
        // A member the environment gave satisfies the group, as it satisfies a
        // required argument; only members given on the command line exclude
        // one another, as only they conflict.
        std::string_view first;
        bool from_environment = false;
        for (std::string_view member : group.members) {
            from_environment = from_environment || matches.source(member) == ValueSource::environment;
            if (matches.source(member) != ValueSource::command_line) continue;
            if (first.empty()) {
                first = member;
                continue;
            }
            if (!group.multiple) {
                Error e;
                e.kind = ErrorKind::group_conflict;
                e.argument = display_name(*command.find_arg(first));
                e.other = display_name(*command.find_arg(member));
                e.group = group.name;
                return std::unexpected(std::move(e));
            }
        }
        if (group.required && first.empty() && !from_environment) {
            Error e;
            e.kind = ErrorKind::missing_group_member;
            e.group = group.name;
            for (std::string_view member : group.members) {
                if (const Arg* a = command.find_arg(member)) {
                    if (!e.argument.empty()) e.argument += ' ';
                    e.argument += display_name(*a);
                }
            }
            return std::unexpected(std::move(e));
        }
    }
    return {};
}

std::expected<void, Error> fill_from_environment(const Command& command, Matches& matches,
                                                 const CommandEndScope& scope) {
    if (!command.has_env_args()) return {};
    const MatchesBuilder values(matches);
    auto index_of = [&](const Arg& arg) { return static_cast<std::size_t>(&arg - command.args().data()); };
    for (const Arg& arg : command.args()) {
        if (arg.env().empty() || !covers(scope.covered, arg)) continue;
        MatchedValue* slot = &values.value_at(index_of(arg));
        if (slot->has_value()) continue;
        const Environment environment = scope.environment ? *scope.environment : Environment::process();
        const std::optional<std::string_view> value = environment.get(arg.env());
        if (!value) continue;
        if (auto checked = check_value(arg, *value, ValueSource::environment); !checked) return checked;
        if (arg.takes_many()) {
            slot->items.push_back(*value);
        } else {
            slot->text = *value;
        }
        slot->source = ValueSource::environment;
    }
    return {};
}

std::expected<void, Error> fill_defaults(const Command& command, Matches& matches, Covered covered) {
    const MatchesBuilder values(matches);
    auto index_of = [&](const Arg& arg) { return static_cast<std::size_t>(&arg - command.args().data()); };
    for (const Arg& arg : command.args()) {
        MatchedValue* slot = &values.value_at(index_of(arg));
        if (slot->has_value() || (covered != Covered::all && !covers(covered, arg))) continue;
        if (arg.kind() == ArgKind::flag) {
            slot->text = arg.is_counted() ? "0" : "false";
            slot->source = ValueSource::default_value;
        } else if (arg.has_default()) {
            if (auto checked = check_value(arg, arg.default_text(), ValueSource::default_value); !checked)
                return checked;
            if (arg.takes_many()) {
                slot->items.push_back(arg.default_text());
            } else {
                slot->text = arg.default_text();
            }
            slot->source = ValueSource::default_value;
        }
    }
    return {};
}

std::expected<void, Error> end_of_command(const Command& command, Matches& matches, const CommandEndScope& scope) {
    if (auto r = fill_from_environment(command, matches, scope); !r) return r;
    if (auto r = validate(command, matches, scope.covered); !r) return r;
    return fill_defaults(command, matches, scope.covered);
}

}  // namespace cmdline
