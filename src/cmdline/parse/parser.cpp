#include "cmdline/parse/parser.hpp"

#include "cmdline/parse/scan.hpp"
#include "cmdline/parse/validate.hpp"

namespace cmdline {

namespace {

// The scan's errors are facts; the message is formatted here, once a parse
// has failed, so that a scan whose errors are thrown away (completion's)
// formats none.
Error with_message(Error facts) {
    facts.message = format_message(facts);
    return facts;
}

std::expected<Matches, Error> scan_all(const TableView& table, std::span<const std::string_view> argv,
                                       const Environment* environment) {
    Matches matches(table, 0);
    Scanner scanner(table, matches, &end_of_command, environment);
    const std::size_t count = argv.size();
    for (std::size_t i = 1; i < count; ++i) {
        if (auto r = scanner.step(argv[i], count - i - 1); !r) return std::unexpected(with_message(std::move(r.error())));
    }
    if (auto r = scanner.finish(); !r) return std::unexpected(with_message(std::move(r.error())));
    return matches;
}

}  // namespace

std::expected<Matches, Error> parse_raw(const TableView& table, std::span<const std::string_view> argv) {
    return scan_all(table, argv, nullptr);
}

std::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv) {
    const Table table(root);
    return scan_all(table, argv, nullptr);
}

std::expected<Matches, Error> parse_raw(const TableView& table, std::span<const std::string_view> argv,
                                        const Environment& environment) {
    return scan_all(table, argv, &environment);
}

std::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv,
                                        const Environment& environment) {
    const Table table(root);
    return scan_all(table, argv, &environment);
}

std::vector<std::string_view> argv_words(const Command& root, int argc, const char* const* argv) {
    std::vector<std::string_view> words;
    words.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 1);
    if (argc <= 0) words.emplace_back(root.name());
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
}

}  // namespace cmdline
