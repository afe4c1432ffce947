// SPDX-License-Identifier: MIT
// bk: back up directories into a repository. An example of the engine on its
// own with the shapes ordinary tools need: a counted flag, global options, an
// environment fallback, an enumeration, repeatable options, a group, defaults
// from member initialisers and negative numbers.
//
// It parses and prints what it understood as one line of JSON; it backs up nothing.

#include "bk.hpp"
#include "cmdline/cmdline.hpp"

int main(int argc, char** argv) {
    // Help, version, errors, completion (BK_COMPLETE) and the manual
    // (BK_GENERATE) are the library's; the tool gets its record.
    // It prints its record as JSON (json_output): its MCP tools give that as structured output.
    return cmdline::run<Bk>(
        cmdline::tool<root>(), argc, argv, [](const Bk& command) { return cmdline::print_output(cmdline::to_json(command) + "\n"); },
        cmdline::json_output);
}
