// SPDX-License-Identifier: MIT
// The case runner: GoogleTest runs the registry's cases, selecting them by
// name (--gtest_filter), listing them (--gtest_list_tests) and reporting each
// result and a summary.
#pragma once

#include <span>
#include <string_view>

#include "suite/case_entry.hpp"

namespace suite {

// Option that also runs the cases marked ignored.
inline constexpr std::string_view include_ignored_option = "--include-ignored";

// Registers every entry in registry order under `suite_name`, runs the
// selected ones and returns the exit status: 0 exactly when none failed.
int run_cases(std::span<const CaseEntry> registry, int argc, char** argv, const char* suite_name);

}  // namespace suite
