// SPDX-License-Identifier: MIT
// hail: a tool whose setting may come from a TOML configuration file (through
// cmdline::config) or from its command line.
#include "core.hpp"

#include <cstdio>
#include <string>

#include "cmdline/config/toml_files.hpp"
#include "cmdline/parse.hpp"

namespace {

constexpr cmdline::Arg args[] = {
    cmdline::Arg::option("greeting").long_name("greeting").help("What to say"),
};
constexpr cmdline::Command root = cmdline::Command("hail")
                                      .about("Say a greeting")
                                      .version("0.1.0")
                                      .args<args>()
                                      .config_files(cmdline::toml_files);

}  // namespace

int hail(int argc, char** argv) {
    auto matches = cmdline::parse(root, argc, argv);
    if (!matches) {
        const cmdline::Error& error = matches.error();
        std::fputs(error.message.c_str(), error.is_request() ? stdout : stderr);
        return error.is_request() ? 0 : 2;
    }
    auto greeting = matches->text("greeting");
    if (!greeting) return 3;
    std::printf("%s\n", std::string(greeting->value_or("hello")).c_str());
    return 0;
}
