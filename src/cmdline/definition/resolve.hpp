// A definition built at run time, resolved and judged by the one walk: its
// defects, every one in definition order, or its complete table.
#pragma once

#include <expected>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/defect.hpp"
#include "cmdline/definition/table.hpp"

namespace cmdline {

// The definition must outlive the table (its rows point into it).
std::expected<Table, std::vector<Defect>> resolve_table(const Command& root);

}  // namespace cmdline
