#include "cli/to_args.hpp"

#include <string_view>

#include "cmdline/record/record_to_words.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace zorv {
namespace {

// The words, once they are known to parse back to `cli`.
std::expected<std::vector<std::string>, ParseError> checked(const Cli& cli, std::vector<std::string> words) {
    const std::vector<std::string_view> views(words.begin(), words.end());
    auto back = Cli::parse_raw(views);
    if (!back) return std::unexpected(std::move(back.error()));
    if (*back != cli) {
        ParseError e;
        e.kind = ParseErrorKind::unrepresentable_value;
        e.argument = words.size() > 1 ? words[1] : words[0];
        e.expected = "its words parse back as another command";
        return std::unexpected(cmdline::make_error(std::move(e)));
    }
    return words;
}

}  // namespace

std::expected<std::vector<std::string>, ParseError> to_args(const Cli& cli) {
    // The results the record stands for, written out from the constant table.
    cmdline::TextStore texts;
    cmdline::Matches matches(root_table(), 0);
    if (cli.command) {
        if (auto r = cmdline::choose_subcommand(root_table(), 0, cli.command->value, matches, texts); !r)
            return std::unexpected(std::move(r.error()));
    }
    auto words = cmdline::unparse(root_table(), matches);
    if (!words) return std::unexpected(std::move(words.error()));
    return checked(cli, std::move(*words));
}

std::expected<std::vector<std::string>, ParseError> to_args(const Commands& command) {
    return to_args(Cli{command});
}

std::expected<std::vector<std::string>, ParseError> to_args(const LiveCommands& command) {
    return to_args(Commands{Commands::Live{command}});
}

}  // namespace zorv
