// SPDX-License-Identifier: MIT
// greet-tool: a tool on the installed engine alone. It answers the variables
// cmdline_add_tool_files runs it with (GREET_TOOL_GENERATE, GREET_TOOL_COMPLETE)
// and otherwise parses its command line.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"
#include "cmdline/parse.hpp"

namespace {

// Describes the tool in constant tables and hands the same root to the page renderers and to the
// parser, so both work from one description. The environment is looked at first: a request for a
// page wins over one for completion, and argv is parsed only when neither variable is set. Status
// 2 stands for an unknown request or a refused command line.
constexpr cmdline::Arg hello_args[] = {
    cmdline::Arg::positional("name").required().help("Whom to greet"),
    cmdline::Arg::option("times").long_name("times").short_name('n').default_text("1").help("How often"),
};
// The tables are passed as template arguments, so each must be declared before the command that
// uses it.
constexpr cmdline::Command subcommands[] = {
    cmdline::Command("hello").about("Greet someone").args<hello_args>(),
};
constexpr cmdline::Command root =
    cmdline::Command("greet-tool").about("Greet from the command line").version("0.3.0").subcommands<subcommands>();

// SOURCE_DATE_EPOCH as YYYY-MM-DD.
std::string page_date() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // A value of 86400 gives 1970-01-02. Text that isn't a number reads as 0 and gives 1970-01-01;
    // only an unset variable falls back to the clock.
    const std::time_t t = epoch ? static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10)) : std::time(nullptr);
    char buffer[16];
    // gmtime keeps the date independent of the local time zone.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", std::gmtime(&t));
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* generate = std::getenv("GREET_TOOL_GENERATE")) {
        const std::string_view what = generate;
        cmdline::ManPage page;
        page.date = page_date();
        const std::string text = what == "man"        ? cmdline::render_man_page(root, page)
                                 : what == "markdown" ? cmdline::render_markdown_reference(root) + "\n"
                                                      : std::string();
        // Any name other than man or markdown, an empty one included, leaves text empty and ends
        // here.
        if (text.empty()) return 2;
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (const char* shell = std::getenv("GREET_TOOL_COMPLETE")) {
        const std::string_view name = shell;
        if (name == "bash") std::puts("complete -W 'hello help' greet-tool");
        else if (name == "zsh") std::puts("#compdef greet-tool\n_arguments '1: :(hello help)'");
        else if (name == "fish") std::puts("complete -c greet-tool -f -a 'hello help'");
        else return 2;
        return 0;
    }
    auto matches = cmdline::parse(root, argc, argv);
    if (!matches) {
        // Help and version on stdout, errors on stderr.
        const cmdline::Error& error = matches.error();
        std::fputs(error.message.c_str(), error.is_request() ? stdout : stderr);
        return error.is_request() ? 0 : 2;
    }
    std::puts("parsed");
    return 0;
}
