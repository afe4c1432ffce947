// SPDX-License-Identifier: MIT
// cli_parse: hands the registry of parse cases and the command line to the
// case runner; the runner's verdict is the exit status.
#include "suite/registry.hpp"
#include "suite/runner.hpp"

int main(int argc, char** argv) { return suite::run_cases(suite::registry, argc, argv, "cli_parse"); }
