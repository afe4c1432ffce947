// SPDX-License-Identifier: MIT
#include "cmdline/parse.hpp"

#include "cmdline/definition/table.hpp"

namespace cmdline {

// The root is resolved once: the parse and the display of a rejection read the same table.
cmdline::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv) {
    const Table table(root);
    auto result = parse_raw(table, argv);
    if (!result) prepare_for_display(result.error(), table);
    return result;
}

cmdline::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv,
                                    const Environment& environment) {
    const Table table(root);
    auto result = parse_raw(table, argv, environment);
    if (!result) prepare_for_display(result.error(), table);
    return result;
}

cmdline::expected<Matches, Error> parse(const Command& root, int argc, const char* const* argv) {
    const std::vector<std::string_view> words = argv_words(root, argc, argv);
    return parse(root, words);
}

}  // namespace cmdline
