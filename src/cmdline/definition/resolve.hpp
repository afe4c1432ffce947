// SPDX-License-Identifier: MIT
// A definition built at run time, resolved and judged by the one walk: its
// defects, every one in definition order, or its complete table.
#pragma once

#include "cmdline/expected.hpp"
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/defect.hpp"
#include "cmdline/definition/table.hpp"

namespace cmdline {

// The definition must outlive the table (its rows point into it).
cmdline::expected<Table, std::vector<Defect>> resolve_table(const Command& root);

}  // namespace cmdline
