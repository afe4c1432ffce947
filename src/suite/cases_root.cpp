// SPDX-License-Identifier: MIT
// The case of the root frame.
#include "suite/cases.hpp"
#include "suite/checks.hpp"

namespace suite::cases {

using zorv::Cli;

// Parses "zorv foobar", whose second word names no command, and checks that this yields an error.
// The kind of error is compared just when the row sets one, which it currently does not.
void reject_unknown_subcommand() {
    const CommandLine& row = row_of("reject_unknown_subcommand");
    const auto result = Cli::parse_args(row.argv);
    // Must come before the block below: result.error() has a meaning once the parse is known to
    // have failed, and this check throws if it succeeded.
    check_rejected(result, "unknown subcommand 'foobar' should fail to parse");
    // expected_rejection runs even when kind is empty, so a row changed to give a command still
    // fails the case.
    if (const Rejected& want = expected_rejection(row); want.kind)
        check_true(result.error().kind == *want.kind,
                   "rejected as " + std::string(zorv::to_string(result.error().kind)));
}

}  // namespace suite::cases
