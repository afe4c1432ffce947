// SPDX-License-Identifier: MIT
// keep: a tool for the completion tests whose value completer lists names
// from the tool's own store, whatever its owner put there: the file named by
// KEEP_STORE, names separated by NUL bytes. Run, it prints each argument it
// received in hex, one a line, so that a test sees the exact bytes a
// completed line hands over.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "cmdline/cmdline.hpp"

namespace {

void stored_names(cmdline::ValueCandidates& out) {
    const char* path = std::getenv("KEEP_STORE");
    if (path == nullptr) return;
    std::ifstream in(path, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string_view rest = all;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        out.add(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

using cmdline::Arg;
using cmdline::Command;

// Paths take any bytes, so that every name the store holds is a value.
constexpr Arg get_args[] = {
    Arg::option("tag").long_name("tag").value_type(cmdline::kinds::path).complete_with(stored_names),
    Arg::positional("names").value_type(cmdline::kinds::path).action(cmdline::Action::append).complete_with(stored_names),
};
constexpr Arg into_args[] = {
    Arg::option("file").long_name("file").value_type(cmdline::kinds::path),
    Arg::positional("dir").value_type(cmdline::kinds::path).existing_directory(),
};
constexpr Command commands[] = {
    Command("get").about("Get stored names").args<get_args>(),
    Command("into").about("Work in a directory").args<into_args>(),
};
constexpr Command root = Command("keep").about("Keep names").subcommands<commands>();

}  // namespace

int main(int argc, char** argv) {
    return cmdline::run(cmdline::tool<root>(), argc, argv, [&](const cmdline::Matches&) {
        std::string out;
        static constexpr char digits[] = "0123456789abcdef";
        for (int i = 1; i < argc; ++i) {
            out += "arg:";
            for (const char c : std::string_view(argv[i])) {
                out += digits[static_cast<unsigned char>(c) >> 4];
                out += digits[static_cast<unsigned char>(c) & 0xf];
            }
            out += '\n';
        }
        return cmdline::print_output(out);
    });
}
