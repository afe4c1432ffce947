// SPDX-License-Identifier: MIT
#include "cmdline/parse.hpp"

namespace cmdline {

cmdline::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv) {
    auto result = parse_raw(root, argv);
    if (!result) prepare_for_display(result.error(), root);
    return result;
}

cmdline::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> argv,
                                    const Environment& environment) {
    auto result = parse_raw(root, argv, environment);
    if (!result) prepare_for_display(result.error(), root);
    return result;
}

cmdline::expected<Matches, Error> parse(const Command& root, int argc, const char* const* argv) {
    const std::vector<std::string_view> words = argv_words(root, argc, argv);
    return parse(root, words);
}

}  // namespace cmdline
