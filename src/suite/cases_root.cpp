// SPDX-License-Identifier: MIT
// The case of the root frame.
#include "suite/cases.hpp"
#include "suite/checks.hpp"
#include "suite/command_lines.hpp"

namespace suite::cases {

using zorv::Cli;

void reject_unknown_subcommand() {
    check_rejected(Cli::parse_args(lines::reject_unknown_subcommand),
                   "unknown subcommand 'foobar' should fail to parse");
}

}  // namespace suite::cases
