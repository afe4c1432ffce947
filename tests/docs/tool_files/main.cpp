// SPDX-License-Identifier: MIT
// greet: a tool on the engine's front end, whose root is named "greet"
// whatever its file is called. It answers GREET_GENERATE and GREET_COMPLETE,
// and otherwise prints what it parsed.
#include "cmdline/frontend/output.hpp"
#include "cmdline/frontend/run.hpp"

namespace {

constexpr cmdline::Arg hello_args[] = {
    cmdline::Arg::positional("name").required().help("Whom to greet"),
};
constexpr cmdline::Command subcommands[] = {
    cmdline::Command("hello").about("Greet someone").args<hello_args>(),
};
constexpr cmdline::Command root =
    cmdline::Command("greet").about("Greet from the command line").version("0.2.0").subcommands<subcommands>();

}  // namespace

int main(int argc, char** argv) {
    return cmdline::run(cmdline::tool<root>(), argc, argv, [](const cmdline::Matches&) { return cmdline::print_output("parsed\n"); });
}
