// SPDX-License-Identifier: MIT
// The steps after the reading of words: a value's check against its kind,
// a command's validation and its defaults.
#include "cmdline/parse/validate.hpp"

#include <string>

#include "cmdline/definition/spelling.hpp"
#include "cmdline/parse/file_values.hpp"
#include "cmdline/parse/relations.hpp"

namespace cmdline {
namespace {

bool covers(ArgScope scope, const ArgRow& row) {
    switch (scope) {
        case ArgScope::all: return true;
        case ArgScope::all_but_global: return !row.global;
        case ArgScope::global_only: return row.global;
    }
    return true;
}

}  // namespace

namespace {

Error refused(const TableView& table, const ArgRow& row, const ValueCell& cell, ValueSource source,
              ValueRefusal refusal) {
    Error e;
    e.word = shown_word(*row.value_kind, cell);
    e.argument = table.text(row.display);
    if (source == ValueSource::environment) e.environment = row.env;
    if (refusal.not_utf8) {
        e.kind = ErrorKind::invalid_utf8;
        return e;
    }
    e.kind = ErrorKind::value_validation;
    e.in_default = source == ValueSource::default_value;
    e.expected = std::move(refusal.expected);
    e.reason = std::move(refusal.reason);
    e.suggestion = std::move(refusal.suggestion);
    return e;
}

}  // namespace

cmdline::expected<void, Error> check_value(const TableView& table, const ArgRow& row, ValueCell& cell,
                                       ValueSource source) {
    // The common case, a value its kind takes with nothing more asked of it,
    // is read here; the rest (checks, the account of a refusal) there.
    if (!row.checks.any()) {
        ValueReading reading;
        if (row.value_kind->fault_of(cell.raw, nullptr, &reading) == ValueFault::none) {
            cell.value = reading.value;
            return {};
        }
    }
    auto refusal = read_value(*row.value_kind, row.checks, cell);
    if (!refusal) return {};
    return cmdline::unexpected(refused(table, row, cell, source, std::move(*refusal)));
}

cmdline::expected<void, Error> check_given(const TableView& table, const ArgRow& row, const ValueCell& cell,
                                       ValueSource source) {
    auto refusal = check_given_value(*row.value_kind, row.checks, cell);
    if (!refusal) return {};
    return cmdline::unexpected(refused(table, row, cell, source, std::move(*refusal)));
}

cmdline::expected<void, Error> validate(const TableView& table, std::uint32_t command, const Matches& matches,
                                    ArgScope scope) {
    // Results built from a command hold each argument at its slot.
    auto value_of = [&](std::uint32_t row) -> const MatchedValue& { return matches.values()[table.row(row).slot]; };
    auto given = [&](std::uint32_t row) { return value_of(row).source() == ValueSource::command_line; };
    // On, from the command line, a variable or a file (which yield to the
    // sources above them before this): all count against the definition's
    // exclusions and for its groups; whatever is off is not given.
    auto present = [&](std::uint32_t row) { return value_of(row).is_on(); };
    // Names where the value of `row` came from when not the command line.
    auto name_source = [&](Error& error, std::uint32_t row) {
        const ValueOrigin& origin = value_of(row).cell.origin;
        if (origin.source == ValueSource::environment) error.environment = table.row(row).env;
        if (origin.source == ValueSource::file && origin.file != nullptr) error.file = location_text(*origin.file);
    };
    auto shown = [&](std::uint32_t row) { return std::string(table.text(table.row(row).display)); };
    // An exactly-one group's rule as its errors state it, the members named
    // as they are typed: "exactly one of --to, --file".
    auto rule_of = [&](const GroupRow& group) {
        std::string out;
        if (group.multiple || !group.required) return out;
        out = "exactly one of ";
        bool first = true;
        for (std::uint32_t m : table.members_of(group)) {
            const ArgRow& member = table.row(m);
            if (!first) out += ", ";
            first = false;
            out += table.text(member.typed.size != 0 ? member.typed : member.display);
        }
        return out;
    };
    const CommandRow& c = table.command(command);
    const std::uint32_t first_row = c.first_row;
    const std::uint32_t end_row = c.first_row + c.arg_count;  // the command's own arguments

    // Conflicts, in the order they are declared, between arguments actually given.
    for (std::uint32_t r = first_row; r < end_row; ++r) {
        if (table.row(r).exclusion_count == 0 || !present(r)) continue;
        for (const Exclusion& e : table.exclusions_of(table.row(r))) {
            if (!e.declared_here || e.group != no_index || !present(e.other)) continue;
            if (scope == ArgScope::global_only && !table.row(r).global && !table.row(e.other).global)
                continue;
            // The one a variable gave second, naming its variable.
            const bool swap = given(e.other) && !given(r);
            const std::uint32_t from_variable = swap ? r : e.other;
            Error error;
            error.kind = ErrorKind::argument_conflict;
            error.argument = shown(swap ? e.other : r);
            error.other = shown(from_variable);
            name_source(error, from_variable);
            return cmdline::unexpected(std::move(error));
        }
    }
    for (std::uint32_t r = first_row; r < end_row; ++r) {
        const ArgRow& row = table.row(r);
        if (row.required && !value_of(r).has_value() && covers(scope, row)) {
            Error e;
            e.kind = ErrorKind::missing_required_argument;
            e.argument = shown(r);
            return cmdline::unexpected(std::move(e));
        }
    }
    for (const GroupRow& group : table.groups_of(command)) {
        if (group.multiple && !group.required) continue;  // a name for a set: it constrains nothing
        const auto members = table.members_of(group);
        // A group with a global member is checked once that member can no
        // longer be given: at the end of the words.
        bool has_global = false;
        for (std::uint32_t m : members) has_global = has_global || table.row(m).global;
        if (scope == ArgScope::all_but_global && has_global) continue;
        if (scope == ArgScope::global_only && !has_global) continue;
        // Every source counts: a member the environment gave satisfies the
        // group, as it satisfies a required argument, and two members given
        // (on the command line or by the environment, which yields to the
        // command line before this) exclude one another where the group says so.
        std::uint32_t first = no_index;
        for (std::uint32_t m : members) {
            if (!present(m)) continue;
            if (first == no_index) {
                first = m;
                continue;
            }
            if (!group.multiple) {
                Error e;
                e.kind = ErrorKind::group_conflict;
                // The one the environment gave second, naming its variable.
                const bool swap = given(m) && !given(first);
                const std::uint32_t from_variable = swap ? first : m;
                e.argument = shown(swap ? m : first);
                e.other = shown(from_variable);
                e.group = group.name;
                e.expected = rule_of(group);
                name_source(e, from_variable);
                return cmdline::unexpected(std::move(e));
            }
        }
        if (group.required && first == no_index) {
            Error e;
            e.kind = ErrorKind::missing_group_member;
            e.group = group.name;
            e.expected = rule_of(group);
            for (std::uint32_t m : members) {
                if (!e.argument.empty()) e.argument += ' ';
                e.argument += shown(m);
            }
            return cmdline::unexpected(std::move(e));
        }
    }
    return check_relations(table, command, matches, scope);
}

cmdline::expected<void, Error> fill_from_environment(const TableView& table, std::uint32_t command, Matches& matches,
                                                 const CommandEndContext& context) {
    const CommandRow& c = table.command(command);
    if (!c.any_env) return {};
    const MatchesBuilder values(matches);
    const auto given = [&](const ArgRow& other) {
        const MatchedValue& v = values.value_at(other.slot);
        return v.source() == ValueSource::command_line && v.is_on();
    };
    for (const ArgRow& row : table.rows_of(command).first(c.arg_count)) {
        if (row.env.empty() || !covers(context.scope, row)) continue;
        MatchedValue& slot = values.value_at(row.slot);
        if (slot.has_value()) continue;
        // The command line wins: an argument that one it turns on excludes
        // takes nothing from the environment (one it turns off excludes nothing).
        if (table.excluded_by(row, given)) continue;
        const Environment environment = context.environment ? *context.environment : Environment::process();
        const std::optional<std::string_view> value = environment.get(row.env);
        // An empty variable is unset, as the engine's own variables are.
        if (!value || value->empty()) continue;
        ValueCell cell{*value, {}, {ValueSource::environment}};
        if (auto checked = check_value(table, row, cell, ValueSource::environment); !checked) return checked;
        slot.assign(cell);
    }
    return {};
}

cmdline::expected<void, Error> fill_defaults(const TableView& table, std::uint32_t command, Matches& matches,
                                         ArgScope scope) {
    const MatchesBuilder values(matches);
    for (const ArgRow& row : table.rows_of(command).first(table.command(command).arg_count)) {
        MatchedValue& slot = values.value_at(row.slot);
        if (slot.has_value() || (scope != ArgScope::all && !covers(scope, row))) continue;
        if (row.form == ArgForm::flag) {
            // A negatable flag may be on unless cleared.
            slot.assign_number({ValueSource::default_value}, row.default_number());
        } else if (const auto conditional = conditional_default(table, row, matches)) {
            ValueCell cell{*conditional, {}, {ValueSource::default_value}};
            if (auto checked = check_value(table, row, cell, ValueSource::default_value); !checked) return checked;
            slot.assign(cell);
        } else if (row.has_default()) {
            ValueCell cell{row.default_text(), {}, {ValueSource::default_value}};
            if (auto checked = check_value(table, row, cell, ValueSource::default_value); !checked) return checked;
            slot.assign(cell);
        }
    }
    return {};
}

cmdline::expected<void, Error> command_end(const TableView& table, std::uint32_t command, Matches& matches,
                                           const CommandEndContext& context) {
    if (auto r = fill_from_environment(table, command, matches, context); !r) return r;
    if (context.files != nullptr) {
        if (auto r = fill_from_files(table, command, matches, *context.files, context.scope); !r) return r;
    }
    apply_overrides(table, command, matches, context.scope);
    if (auto r = validate(table, command, matches, context.scope); !r) return r;
    return fill_defaults(table, command, matches, context.scope);
}

Error unsayable_value(const TableView& table, const ArgRow& row, std::string_view what, std::string_view could) {
    std::string why(what);
    why.append(", which no word can say, and ").append(outside_sources(table, row)).append(1, ' ').append(could);
    Error e;
    e.kind = ErrorKind::unrepresentable_value;
    e.argument = std::string(table.text(row.display));
    e.expected = why;
    return make_error(std::move(e));
}

}  // namespace cmdline
