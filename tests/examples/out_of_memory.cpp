// SPDX-License-Identifier: MIT
// A tool whose own code runs out of memory: cmdline::run ends it with the
// engine's message and status, with exceptions (the catch) and without them
// (the new-handler run installs under -fno-exceptions).
#include <cstddef>
#include <cstdio>
#include <vector>

#include "cmdline/cmdline.hpp"

constexpr cmdline::Command root = cmdline::Command("hungry").about("Asks for more memory than there is");

int main(int argc, char** argv) {
    return cmdline::run(cmdline::tool<root>(), argc, argv, [](const cmdline::Matches&) {
        std::vector<char> huge(std::size_t{1} << 62);
        std::printf("%d\n", static_cast<int>(huge[0]));
        return 0;
    });
}
