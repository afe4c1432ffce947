// SPDX-License-Identifier: MIT
// Session lifecycle, reminder, hook handler, supervisor loop and diagnostic
// commands, each vector checked against the whole record it becomes.
#include "session_cases.hpp"

namespace zorv::command_cases {
namespace {

class SessionCommands : public ::testing::TestWithParam<Case> {};

TEST_P(SessionCommands, ParsesToExpectedOutcome) { expect_outcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lifecycle, SessionCommands, ::testing::ValuesIn(lifecycle_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Alarm, SessionCommands, ::testing::ValuesIn(alarm_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Hooks, SessionCommands, ::testing::ValuesIn(hook_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Wrappers, SessionCommands, ::testing::ValuesIn(wrapper_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Diagnostics, SessionCommands, ::testing::ValuesIn(diagnostics_cases), case_name);

}  // namespace
}  // namespace zorv::command_cases
