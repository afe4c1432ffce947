// SPDX-License-Identifier: MIT
// A tool whose own code runs out of memory: cmdline::run ends it with the
// engine's message and status, with exceptions (the catch) and without them
// (the new-handler run installs under -fno-exceptions).
#include <cstddef>
#include <cstdio>
#include <new>

#include "cmdline/cmdline.hpp"

constexpr cmdline::Command root = cmdline::Command("hungry").about("Asks for more memory than there is");

int main(int argc, char** argv) {
    return cmdline::run(cmdline::tool<root>(), argc, argv, [](const cmdline::Matches&) {
        // Called by name, not through a new-expression or an allocator, which
        // clang may leave out when nothing reads the memory.
        void* huge = ::operator new(std::size_t{1} << 62);
        std::printf("%p\n", huge);
        return 0;
    });
}
