// SPDX-License-Identifier: MIT
// The steps after the reading of words: a value's check against its kind,
// a command's validation and its defaults.
#include "cmdline/parse/validate.hpp"

#include <algorithm>
#include <string>

#include "cmdline/definition/spelling.hpp"
#include "cmdline/parse/file_values.hpp"
#include "cmdline/text/suggest.hpp"
#include "cmdline/parse/relations.hpp"

namespace cmdline {
namespace {

// Orders a few rows by `less`, keeping the order of equals. Written out
// because std::stable_sort's buffer is deprecated in libstdc++ 12 under
// clang 19, and the lists are a command's few arguments.
template <class Less>
void order_stably(std::vector<std::uint32_t>& rows, Less less) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::uint32_t row = rows[i];
        std::size_t j = i;
        for (; j > 0 && less(row, rows[j - 1]); --j) rows[j] = rows[j - 1];
        rows[j] = row;
    }
}

// The other words of an enumeration as close to `value` as the one a
// refusal suggests, for the error's tip to offer them all.
void suggest_as_close(Error& e, const ValueKind& kind, std::string_view value) {
    Suggester suggester(value);
    for (const KindWord& w : kind.words) suggester.consider(w.word);
    for (std::string_view word : suggester.closest()) {
        if (word != e.suggestion) e.lists.edit().listed.emplace_back(word);
    }
}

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
    if (!e.suggestion.empty() && row.value_kind->enumeration) suggest_as_close(e, *row.value_kind, cell.raw);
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

std::vector<std::uint32_t> given_rows(const TableView& table, std::uint32_t command, const Matches& matches) {
    const CommandRow& c = table.command(command);
    std::vector<std::uint32_t> out;
    for (std::uint32_t r = c.first_row; r < c.first_row + c.arg_count; ++r) {
        const std::size_t slot = table.row(r).slot;
        if (slot < matches.values().size() && matches.values()[slot].source() == ValueSource::command_line)
            out.push_back(r);
    }
    auto word_of = [&](std::uint32_t r) { return matches.values()[table.row(r).slot].cell.origin.word; };
    order_stably(out, [&](std::uint32_t a, std::uint32_t b) { return word_of(a) < word_of(b); });
    return out;
}

namespace {

// A group with a global member is checked once that member can no longer
// be given: at the end of the words.
bool checked_now(const TableView& table, const GroupRow& group, ArgScope scope) {
    bool has_global = false;
    for (std::uint32_t m : table.members_of(group)) has_global = has_global || table.row(m).global;
    if (scope == ArgScope::all_but_global && has_global) return false;
    if (scope == ArgScope::global_only && !has_global) return false;
    return true;
}

// Whether validation finds anything to report: the cheap question a command
// line that is right asks alone, so that only a wrong one pays for the
// order and the lists of its report.
bool any_fault(const TableView& table, std::uint32_t command, const Matches& matches, ArgScope scope) {
    const auto present = [&](std::uint32_t r) { return matches.values()[table.row(r).slot].is_on(); };
    const CommandRow& c = table.command(command);
    const bool lifted = c.subcommand_lifts_requirements() && matches.subcommand() != nullptr;
    for (std::uint32_t r = c.first_row; r < c.first_row + c.arg_count; ++r) {
        const ArgRow& row = table.row(r);
        if (row.required && !lifted && !matches.values()[row.slot].has_value() && covers(scope, row)) return true;
        if (row.exclusion_count == 0 || !present(r)) continue;
        for (const Exclusion& e : table.exclusions_of(row)) {
            if (e.group == no_index && present(e.other) &&
                !(scope == ArgScope::global_only && !row.global && !table.row(e.other).global))
                return true;
        }
    }
    for (const GroupRow& group : table.groups_of(command)) {
        if ((group.multiple && !group.required) || !checked_now(table, group, scope)) continue;
        std::size_t on = 0;
        for (std::uint32_t m : table.members_of(group)) on += present(m) ? 1 : 0;
        if ((!group.multiple && on > 1) || (group.required && !lifted && on == 0)) return true;
    }
    return false;
}

}  // namespace

cmdline::expected<void, Error> validate(const TableView& table, std::uint32_t command, const Matches& matches,
                                    ArgScope scope) {
    if (!any_fault(table, command, matches, scope)) {
        if (table.command(command).relation_count == 0) return {};
        return check_relations(table, command, matches, scope);
    }
    // Results built from a command hold each argument at its slot.
    auto value_of = [&](std::uint32_t row) -> const MatchedValue& { return matches.values()[table.row(row).slot]; };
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
    // The order arguments were given in: the command line's by word, then
    // those a variable or a file gave (sorted stably, in the order listed).
    auto before = [&](std::uint32_t a, std::uint32_t b) { return value_of(a).cell.origin.word < value_of(b).cell.origin.word; };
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
    // An error naming `first` and listing `others`, which it excludes; its
    // usage line names what was given but those.
    auto conflict = [&](ErrorKind kind, std::uint32_t first, const std::vector<std::uint32_t>& others) {
        Error error;
        error.kind = kind;
        error.argument = shown(first);
        error.other = shown(others.front());
        if (others.size() > 1) {
            for (std::uint32_t o : others) error.lists.edit().listed.push_back(shown(o));
        }
        // The first one a variable or a file gave, naming its source.
        for (std::uint32_t o : others) {
            if (value_of(o).source() == ValueSource::command_line) continue;
            name_source(error, o);
            break;
        }
        for (std::uint32_t r : given_rows(table, command, matches)) {
            if (std::find(others.begin(), others.end(), r) == others.end()) error.lists.edit().usage_rows.push_back(r);
        }
        return error;
    };
    const CommandRow& c = table.command(command);
    const std::uint32_t first_row = c.first_row;
    const std::uint32_t end_row = c.first_row + c.arg_count;  // the command's own arguments

    // Conflicts between arguments actually given: the one given first, with
    // every one given that it excludes. Whether there is one at all is
    // asked first, so that a command line without one allocates nothing.
    auto excludes_now = [&](const ArgRow& row, const Exclusion& e) {
        return e.group == no_index && present(e.other) &&
               !(scope == ArgScope::global_only && !row.global && !table.row(e.other).global);
    };
    bool any_conflict = false;
    for (std::uint32_t r = first_row; r < end_row && !any_conflict; ++r) {
        const ArgRow& row = table.row(r);
        if (row.exclusion_count == 0 || !present(r)) continue;
        for (const Exclusion& e : table.exclusions_of(row)) any_conflict = any_conflict || excludes_now(row, e);
    }
    std::vector<std::uint32_t> on;
    for (std::uint32_t r = first_row; r < end_row && any_conflict; ++r) {
        if (present(r)) on.push_back(r);
    }
    order_stably(on, before);
    for (std::uint32_t r : on) {
        const ArgRow& row = table.row(r);
        if (row.exclusion_count == 0) continue;
        // Of two that neither the command line gave, the one declaring the
        // conflict is named first.
        const bool typed = value_of(r).source() == ValueSource::command_line;
        std::vector<std::uint32_t> others;
        for (std::uint32_t o : on) {
            bool excluded = false;
            for (const Exclusion& e : table.exclusions_of(row)) {
                if (e.other == o && excludes_now(row, e) && (typed || e.declared_here)) excluded = true;
            }
            if (excluded) others.push_back(o);
        }
        if (!others.empty()) return cmdline::unexpected(conflict(ErrorKind::argument_conflict, r, others));
    }
    // Every required argument missing, and with them every required group,
    // in usage order: options, groups, positionals. A subcommand chosen may
    // lift them. A group alone missing is reported after the groups'
    // conflicts.
    const bool lifted = c.subcommand_lifts_requirements() && matches.subcommand() != nullptr;
    std::vector<std::uint32_t> missing_options;
    std::vector<std::uint32_t> missing_positionals;
    std::vector<const GroupRow*> missing_groups;
    for (std::uint32_t r = first_row; r < end_row && !lifted; ++r) {
        const ArgRow& row = table.row(r);
        if (row.required && !value_of(r).has_value() && covers(scope, row))
            (row.form == ArgForm::positional ? missing_positionals : missing_options).push_back(r);
    }
    for (const GroupRow& group : table.groups_of(command)) {
        if (lifted || !group.required || !checked_now(table, group, scope)) continue;
        bool any = false;
        for (std::uint32_t m : table.members_of(group)) any = any || present(m);
        if (!any) missing_groups.push_back(&group);
    }
    auto missing = [&]() {
        const std::size_t count = missing_options.size() + missing_positionals.size() + missing_groups.size();
        Error e;
        ErrorLists& lists = e.lists.edit();
        lists.usage_rows = given_rows(table, command, matches);
        for (std::uint32_t r : missing_options) lists.listed.push_back(shown(r));
        for (const GroupRow* group : missing_groups) lists.listed.push_back(group_usage(table, *group));
        for (std::uint32_t r : missing_positionals) lists.listed.push_back(shown(r));
        lists.usage_rows.insert(lists.usage_rows.end(), missing_options.begin(), missing_options.end());
        lists.usage_rows.insert(lists.usage_rows.end(), missing_positionals.begin(), missing_positionals.end());
        if (missing_options.empty() && missing_positionals.empty()) {
            e.kind = ErrorKind::missing_group_member;
            e.group = missing_groups.front()->name;
            if (count == 1) e.expected = rule_of(*missing_groups.front());
        } else {
            e.kind = ErrorKind::missing_required_argument;
        }
        // With one missing, the message names it in its line.
        e.argument = lists.listed.front();
        if (count == 1) lists.listed.clear();
        return e;
    };
    if (!missing_options.empty() || !missing_positionals.empty()) return cmdline::unexpected(missing());
    // Every source counts: a member the environment gave satisfies the
    // group, as it satisfies a required argument, and two members given
    // (on the command line or by the environment, which yields to the
    // command line before this) exclude one another where the group says so.
    for (const GroupRow& group : table.groups_of(command)) {
        if (group.multiple || !checked_now(table, group, scope)) continue;
        std::size_t on_count = 0;
        for (std::uint32_t m : table.members_of(group)) on_count += present(m) ? 1 : 0;
        if (on_count < 2) continue;
        std::vector<std::uint32_t> members;
        for (std::uint32_t m : table.members_of(group)) {
            if (present(m)) members.push_back(m);
        }
        if (members.size() < 2) continue;
        order_stably(members, before);
        Error e = conflict(ErrorKind::group_conflict, members.front(),
                           std::vector<std::uint32_t>(members.begin() + 1, members.end()));
        e.group = group.name;
        e.expected = rule_of(group);
        return cmdline::unexpected(std::move(e));
    }
    if (!missing_groups.empty()) return cmdline::unexpected(missing());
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
    const CommandRow& c = table.command(command);
    // Only a command with relations can have a conditional default.
    const bool related = c.relation_count != 0;
    for (const ArgRow& row : table.rows_of(command).first(c.arg_count)) {
        MatchedValue& slot = values.value_at(row.slot);
        if (slot.has_value() || (scope != ArgScope::all && !covers(scope, row))) continue;
        if (row.form == ArgForm::flag) {
            // A negatable flag may be on unless cleared.
            slot.assign_number({ValueSource::default_value}, row.default_number());
        } else if (const auto conditional = related ? conditional_default(table, row, matches) : std::nullopt) {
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
    if (table.command(command).relation_count != 0) apply_overrides(table, command, matches, context.scope);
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
