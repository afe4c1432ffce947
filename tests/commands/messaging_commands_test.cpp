// SPDX-License-Identifier: MIT
// Messaging commands: setup, poll, send/deliver, ring/ask, reply, list,
// whoami and stop, each vector checked against the whole record it becomes.
#include "messaging_cases.hpp"

namespace zorv::command_cases {
namespace {

class MessagingCommands : public ::testing::TestWithParam<Case> {};

TEST_P(MessagingCommands, ParsesToExpectedOutcome) { expect_outcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Setup, MessagingCommands, ::testing::ValuesIn(setup_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Poll, MessagingCommands, ::testing::ValuesIn(poll_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Send, MessagingCommands, ::testing::ValuesIn(send_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Ring, MessagingCommands, ::testing::ValuesIn(ring_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Reply, MessagingCommands, ::testing::ValuesIn(reply_cases), case_name);
INSTANTIATE_TEST_SUITE_P(List, MessagingCommands, ::testing::ValuesIn(list_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Whoami, MessagingCommands, ::testing::ValuesIn(whoami_cases), case_name);
INSTANTIATE_TEST_SUITE_P(Stop, MessagingCommands, ::testing::ValuesIn(stop_cases), case_name);

}  // namespace
}  // namespace zorv::command_cases
