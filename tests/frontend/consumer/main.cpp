// SPDX-License-Identifier: MIT
// Parses a fixed command line with the grammar and prints the command's
// rendering and the version; the same words go through the engine's parse
// too, so both libraries are linked and used.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/root.hpp"
#include "cmdline/parse.hpp"

int main() {
    static constexpr std::array<std::string_view, 3> words{"zorv", "setup", "x"};
    if (!cmdline::parse(zorv::Cli::build_command(), words)) {
        std::fputs("the engine rejected the words\n", stderr);
        return 1;
    }
    auto cli = zorv::Cli::parse_args(words);
    if (!cli || !cli->command) {
        std::fputs(cli ? "no command\n" : cli.error().message.c_str(), stderr);
        return 1;
    }
    std::string line;
    cli->command->render(line);
    std::printf("%s\n%.*s\n", line.c_str(), static_cast<int>(zorv::program_version.size()),
                zorv::program_version.data());
    return 0;
}
