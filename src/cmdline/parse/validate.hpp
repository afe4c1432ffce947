// SPDX-License-Identifier: MIT
// The steps of a strict parse that follow the reading of a command's words:
// the check of a value against its argument's kind (conversion), the checks
// of a command whose words have ended (validation) and the filling of the
// values it was not given (defaults). Each works on one command's results;
// the parse (parser.cpp) runs them where the scan says a command's words end,
// which keeps errors in command-line order. Errors come back as facts: the
// caller adds the command path and formats them.
#pragma once

#include "cmdline/expected.hpp"
#include <string_view>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/file_settings.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/command_end.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {

// Reads `cell.raw` through the kind of the argument `row` into `cell.value`
// and holds it to the argument's checks (read_value, value_check.hpp); an
// error names the kind's expectation (and a close word of an enumeration).
cmdline::expected<void, Error> check_value(const TableView& table, const ArgRow& row, ValueCell& cell,
                                       ValueSource source);
// The same for a cell whose scalar its source gave (check_given_value).
cmdline::expected<void, Error> check_given(const TableView& table, const ArgRow& row, const ValueCell& cell,
                                       ValueSource source);

// Conflicts between given arguments, then missing required arguments (the
// first in declaration order), then argument groups.
cmdline::expected<void, Error> validate(const TableView& table, std::uint32_t command, const Matches& matches,
                                    ArgScope scope = ArgScope::all);

// Gives each option the command line left out the value of its environment
// variable, when set; a value its kind rejects is an error naming the variable.
cmdline::expected<void, Error> fill_from_environment(const TableView& table, std::uint32_t command, Matches& matches,
                                                 const CommandEndContext& context = {});

// Gives each argument without a value its default (false for a flag, 0 for
// a counted one); a default text its kind rejects is an error.
cmdline::expected<void, Error> fill_defaults(const TableView& table, std::uint32_t command, Matches& matches,
                                         ArgScope scope = ArgScope::all);

// The three in turn: what ends a command's words in a strict parse.
cmdline::expected<void, Error> command_end(const TableView& table, std::uint32_t command, Matches& matches,
                                           const CommandEndContext& context = {});

// The unrepresentable_value error for a value of `row` that no word can say
// (`what`: "its count is 0") while what outside_sources names `could`
// replace it ("could set another"), had the words left it out.
Error unsayable_value(const TableView& table, const ArgRow& row, std::string_view what, std::string_view could);

}  // namespace cmdline
