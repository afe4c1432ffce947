// SPDX-License-Identifier: MIT
// Built results checked as a parse checks its own (results_check.hpp), with
// the parse's own steps.
#include "cmdline/unparse/results_check.hpp"

#include <cstdint>
#include <string_view>

#include "cmdline/parse/validate.hpp"

namespace cmdline {
namespace {

// Values the record gave (not defaults) against their kinds and checks.
cmdline::expected<void, Error> check_values(const TableView& table, std::uint32_t command, const Matches& matches) {
    const auto rows = table.rows_of(command).first(table.command(command).arg_count);
    for (const ArgRow& row : rows) {
        const MatchedValue* v = matches.find_at(row.slot, row.id);
        if (!v || v->source() != ValueSource::command_line || v->holds_number()) continue;
        // What the record's value reads as is checked: its word, or its
        // scalar where it gave one.
        auto check = [&](const ValueCell& given) {
            ValueCell cell = given;
            if (cell.raw.empty() && !cell.value.is(Scalar::Of::text) && !cell.value.is(Scalar::Of::none))
                return check_given(table, row, cell, v->source());
            return check_value(table, row, cell, v->source());
        };
        if (v->many()) {
            for (const ValueCell& item : v->items) {
                if (auto r = check(item); !r) return r;
            }
        } else if (auto r = check(v->cell); !r) {
            return r;
        }
    }
    return {};
}

cmdline::expected<void, Error> check_command(const TableView& table, std::uint32_t command, const Matches& matches) {
    if (auto r = check_values(table, command, matches); !r) return r;
    if (auto r = validate(table, command, matches); !r) return r;
    const SubcommandMatch* chosen = matches.subcommand();
    const CommandRow& row = table.command(command);
    if (!chosen) {
        if (!row.has_subcommands || !row.subcommand_required) return {};
        Error e;
        e.kind = ErrorKind::missing_subcommand;
        return cmdline::unexpected(std::move(e));
    }
    const SubcommandName* sub = table.find_subcommand(command, chosen->name);
    if (!sub || sub->generated) {
        Error e;
        e.kind = ErrorKind::unrecognised_subcommand;
        e.word = chosen->name;
        return cmdline::unexpected(std::move(e));
    }
    return check_command(table, sub->command, *chosen->matches);
}

}  // namespace

cmdline::expected<void, Error> check_results(const TableView& table, const Matches& matches) {
    auto checked = check_command(table, 0, matches);
    if (!checked) return cmdline::unexpected(make_error(std::move(checked.error())));
    return checked;
}

}  // namespace cmdline
