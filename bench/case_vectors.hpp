// SPDX-License-Identifier: MIT
// The argument vectors the benchmarks and the counting binary time: the
// suite's own command lines (suite/command_lines.hpp), so that they time
// exactly the calls the cases make.
#pragma once

#include "suite/command_lines.hpp"

namespace bench {

using CaseVector = suite::CommandLine;

inline constexpr const auto& case_vectors = suite::command_lines;

}  // namespace bench
