// SPDX-License-Identifier: MIT
#include "cmdline/parse/parser.hpp"

#include <memory>

#include "cmdline/parse/file_values.hpp"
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

// What a scan that checks nothing makes of the words: the files `--config`
// names, and whether the words ask for help or the version.
struct Probe {
    std::vector<std::string_view> named;
    bool request = false;
};

Probe probe(const TableView& table, std::span<const std::string_view> argv, const ArgRow& config) {
    Probe out;
    Matches matches(table, 0);
    Scanner scanner(table, matches);
    for (std::size_t i = 1; i < argv.size(); ++i) {
        if (auto r = scanner.step(argv[i], argv.size() - i - 1); !r) {
            out.request = r.error().is_request();
            return out;
        }
    }
    if (auto r = scanner.finish(); !r) out.request = r.error().is_request();
    for (const ValueCell& item : matches.values()[config.slot].items) out.named.push_back(item.raw);
    return out;
}

// The values the files of a tool that reads them give. The words are
// scanned first only when one may be `--config`; a file that cannot be
// taken is an error unless the words ask for help or the version, which
// stays reachable whatever the files hold.
cmdline::expected<std::shared_ptr<const FileValues>, Error> read_files(const TableView& table,
                                                                   std::span<const std::string_view> argv,
                                                                   const Environment* environment) {
    const ArgRow& config = *config_files_row(table);
    const std::string_view spelled = table.text(config.typed);
    std::optional<Probe> words;
    for (std::size_t i = 1; i < argv.size() && !words; ++i) {
        if (argv[i].starts_with(spelled)) words = probe(table, argv, config);
    }
    const Environment process = Environment::process();
    FileRequest request{table, environment ? *environment : process,
                        words ? std::span<const std::string_view>(words->named) : std::span<const std::string_view>(),
                        nullptr, std::nullopt};
    table.command(0).file_reader(request);
    if (!request.error) return std::move(request.values);
    if (argv.size() <= 1 && table.command(0).help_when_empty) return nullptr;
    if (!words) words = probe(table, argv, config);
    if (words->request) return nullptr;
    return cmdline::unexpected(std::move(*request.error));
}

cmdline::expected<Matches, Error> scan_all(const TableView& table, std::span<const std::string_view> argv,
                                       const Environment* environment) {
    std::shared_ptr<const FileValues> files;
    if (table.command(0).file_reader != nullptr) {
        auto read = read_files(table, argv, environment);
        if (!read) return cmdline::unexpected(with_message(std::move(read.error())));
        files = std::move(*read);
    }
    Matches matches(table, 0);
    Scanner scanner(table, matches, &command_end, environment, files.get());
    const std::size_t count = argv.size();
    for (std::size_t i = 1; i < count; ++i) {
        if (auto r = scanner.step(argv[i], count - i - 1); !r) return cmdline::unexpected(with_message(std::move(r.error())));
    }
    if (auto r = scanner.finish(); !r) return cmdline::unexpected(with_message(std::move(r.error())));
    return matches;
}

}  // namespace

cmdline::expected<Matches, Error> parse_raw(const TableView& table, std::span<const std::string_view> argv) {
    return scan_all(table, argv, nullptr);
}

cmdline::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv) {
    const Table table(root);
    return scan_all(table, argv, nullptr);
}

cmdline::expected<Matches, Error> parse_raw(const TableView& table, std::span<const std::string_view> argv,
                                        const Environment& environment) {
    return scan_all(table, argv, &environment);
}

cmdline::expected<Matches, Error> parse_raw(const Command& root, std::span<const std::string_view> argv,
                                        const Environment& environment) {
    const Table table(root);
    return scan_all(table, argv, &environment);
}

std::vector<std::string_view> argv_words(const Command& root, int argc, const char* const* argv) {
    return argv_words(root.name(), argc, argv);
}

std::vector<std::string_view> argv_words(std::string_view program, int argc, const char* const* argv) {
    std::vector<std::string_view> words;
    words.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 1);
    if (argc <= 0) words.emplace_back(program);
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
}

}  // namespace cmdline
