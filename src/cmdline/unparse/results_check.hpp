// SPDX-License-Identifier: MIT
// Results built rather than parsed (from a record, say) held to the checks a
// parse makes of its own: each value given against its argument's kind and
// checks, then for each command its conflicts, requirements and groups, and a
// required subcommand. Words written for results that pass are words the
// parse takes back to the same results; results that fail get the error the
// parse of their words would give, without the words being written and read.
#pragma once

#include "cmdline/expected.hpp"

#include "cmdline/definition/table.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"

namespace cmdline {

// `matches` are the results of the root of `table`, built against it (each
// command's results made from its own rows). The error, the first met from the
// root down, carries its message.
cmdline::expected<void, Error> check_results(const TableView& table, const Matches& matches);

}  // namespace cmdline
