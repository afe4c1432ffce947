// SPDX-License-Identifier: MIT
// The `zorv` program: parses its own command line with the zorv grammar and
// shows the outcome. What each command does is handled elsewhere; on success
// this program prints the parsed command in its one-line rendering.
//
// Everything else is the library's conventional front end (see
// cmdline/frontend/run.hpp): help, version and errors, ZORV_COMPLETE for tab
// completion, ZORV_GENERATE for the manual page and the reference, and the
// exit statuses:
//   0  a command was parsed, or help or the version was asked for
//   1  the output could not be written, or memory ran out
//   2  the command line was rejected (a bare `zorv` included: it gets the
//      help on stderr), or ZORV_COMPLETE names no known shell
//
// Start-up is kept small on purpose: hooks run this on every tool use, nearly
// always with a valid command. No iostreams, no locale, nothing global that
// allocates, nothing asked of the terminal on that path; the rendering goes
// out with one write(2).

#include "cmdline/expected.hpp"
#include <string>

#include "cli/root.hpp"
#include "cmdline/frontend/run.hpp"
#include "cmdline/record/record.hpp"

int main(int argc, char** argv) {
    return cmdline::run<zorv::Cli>(zorv::tool(), argc, argv, [](const zorv::Cli& cli) -> cmdline::expected<int, zorv::ParseError> {
        // Parsed, yet no command (`zorv --`): the grammar accepts it, but
        // there is nothing to run, so it is reported as the usage error it is.
        if (!cli.command) return cmdline::unexpected(cmdline::missing_subcommand_error());
        std::string line;
        cli.command->render(line);
        line += '\n';
        return cmdline::print_output(line);
    });
}
