// Parses a fixed command line with the installed grammar and prints the
// command's rendering, or the error's message.
#include <cstdio>
#include <string>

#include "cli/root.hpp"

int main() {
    auto cli = zorv::Cli::parse_args({"zorv", "setup", "x"});
    if (!cli || !cli->command) {
        std::fputs(cli ? "no command\n" : cli.error().message.c_str(), stderr);
        return 1;
    }
    std::string line;
    cli->command->render(line);
    std::puts(line.c_str());
    return 0;
}
