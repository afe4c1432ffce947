// SPDX-License-Identifier: MIT
// Resolving a definition: a constant one by the compiler, once per program
// whichever sources ask for it; one built at run time by the one walk, judged:
// its defects, every one in definition order, or its complete table.
#pragma once

#include "cmdline/expected.hpp"
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/defect.hpp"
#include "cmdline/definition/table.hpp"

namespace cmdline {

// The table of a constant definition, built by the compiler, in static
// storage: every reader of the same root shares this one object. A
// defective definition is refused here, the compiler's first error naming
// the defect and its subject (is_sound<Root>()).
template <const Command& Root>
inline constexpr auto constant_table = resolve<Root>();

// The definition must outlive the table (its rows point into it).
cmdline::expected<Table, std::vector<Defect>> resolve_table(const Command& root);

}  // namespace cmdline
