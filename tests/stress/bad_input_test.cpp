// SPDX-License-Identifier: MIT
// Hostile command lines: bytes that are not UTF-8, empty words, huge words and
// very long vectors, and the inputs the fuzzer once broke the parser with.
// Each must give a command or a clear error, promptly, never a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/render.hpp"
#include "cli/root.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse.hpp"
#include "fuzz/fuzz_words.hpp"

namespace {

using cmdline::ErrorKind;

constexpr std::size_t mib = std::size_t{1} << 20;
constexpr auto prompt = std::chrono::seconds(5);

struct BadInput {
    std::string name;
    std::vector<std::string> words;  // after "zorv"
    // Success: the exact rendering of the command. Error: its kind, texts the
    // message must hold, and a bound on the message's length (0: none).
    std::optional<std::string> rendered;
    std::optional<ErrorKind> error;
    std::vector<std::string> message_has;
    std::size_t message_max = 0;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

BadInput accepted(std::string name, std::vector<std::string> words, std::string rendered) {
    return {std::move(name), std::move(words), std::move(rendered), std::nullopt, {}, 0};
}

BadInput rejected(std::string name, std::vector<std::string> words, ErrorKind kind,
                  std::vector<std::string> message_has = {}, std::size_t message_max = 0) {
    return {std::move(name), std::move(words), std::nullopt, kind, std::move(message_has), message_max};
}

std::vector<BadInput> bad_inputs() {
    std::vector<BadInput> table = {
        // A text value must be UTF-8; the error names the argument.
        rejected("text_not_utf8", {"setup", "\xff"}, ErrorKind::invalid_utf8, {"<ID>", "\\x{ff}"}),
        rejected("option_text_not_utf8", {"live", "signoff", "id", "-m", "ok\xc3"}, ErrorKind::invalid_utf8,
                 {"--message"}),
        rejected("list_item_not_utf8", {"live", "amend-signoff", "x", "fine", "\x80"}, ErrorKind::invalid_utf8,
                 {"MESSAGE"}),
        rejected("overlong_encoding", {"send", "\xc0\xaf"}, ErrorKind::invalid_utf8, {"<TARGET>"}),
        rejected("surrogate", {"ring", "\xed\xa0\x80"}, ErrorKind::invalid_utf8, {"<TARGET>"}),
        rejected("truncated_sequence", {"setup", "id", "w\xe2\x82"}, ErrorKind::invalid_utf8, {"MODE"}),
        rejected("command_name_not_utf8", {"setu\xff"}, ErrorKind::unknown_subcommand, {"\\x{ff}"}),
        // A path keeps its bytes as they are and renders them escaped.
        accepted("path_not_utf8", {"new-alarm", "a", "b", "--message-file", "\xff\xfe"},
                 R"(NewAlarm { self_id: "a", time_spec: "b", message_file: Some("\x{ff}\x{fe}"), message: [] })"),
        // Empty words.
        accepted("empty_value", {"setup", ""}, R"(Setup { id: "", mode: "listen" })"),
        accepted("empty_option_value", {"poll", "id", "--session-id="},
                 R"(Poll { id: "id", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, )"
                 R"(session_id: Some(""), pulse_interval: None, parent: None, once: false })"),
        accepted("empty_list_item", {"live", "amend-signoff", "x", ""},
                 R"(Live { command: AmendSignoff { self_id: "x", message: [""] } })"),
        rejected("empty_command_name", {""}, ErrorKind::unknown_subcommand),
        rejected("empty_live_subcommand", {"live", ""}, ErrorKind::unknown_subcommand),
        rejected("empty_number", {"live", "pulse-wait", ""}, ErrorKind::value_validation),
        rejected("empty_surplus", {"whoami", ""}, ErrorKind::unexpected_positional),
    };

    // A value of 1 MiB is kept whole.
    const std::string big(mib, 'v');
    table.push_back(accepted("mib_value", {"setup", big}, "Setup { id: \"" + big + "\", mode: \"listen\" }"));

    // 100,000 message words keep their order.
    std::vector<std::string> words = {"live", "amend-signoff", "tansy"};
    std::string list;
    for (int i = 0; i < 100'000; ++i) {
        words.push_back("w" + std::to_string(i));
        list += (i ? ", \"w" : "\"w") + std::to_string(i) + '"';
    }
    table.push_back(accepted("hundred_thousand_words", std::move(words),
                             "Live { command: AmendSignoff { self_id: \"tansy\", message: [" + list + "] } }"));

    // Near misses of 1 MiB fail fast with a short message that cuts the word.
    const std::string tail(mib, 'p');
    table.push_back(rejected("mib_near_miss_command", {"setu" + tail}, ErrorKind::unknown_subcommand,
                             {"setup", "bytes"}, 1024));
    table.push_back(rejected("mib_near_miss_live_subcommand", {"live", "star" + tail},
                             ErrorKind::unknown_subcommand, {"sta"}, 2048));
    table.push_back(rejected("mib_near_miss_option", {"poll", "id", "--session-i" + tail},
                             ErrorKind::unknown_argument, {"--session-i"}, 1024));
    table.push_back(rejected("mib_near_miss_help_topic", {"help", "lvie" + tail}, ErrorKind::unknown_subcommand,
                             {"lvie"}, 2048));
    table.push_back(rejected("mib_bad_number", {"live", "pulse-wait", "1" + std::string(mib, '0')},
                             ErrorKind::value_validation, {"<SECONDS>"}, 1024));
    return table;
}

class BadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, GivesACommandOrAClearError) {
    const BadInput& c = GetParam();
    std::vector<std::string_view> args = {"zorv"};
    for (const std::string& w : c.words) args.push_back(w);

    const auto started = std::chrono::steady_clock::now();
    const auto result = zorv::Cli::parse_args(args);
    EXPECT_LT(std::chrono::steady_clock::now() - started, prompt) << "parsing took too long";

    if (c.rendered) {
        ASSERT_TRUE(result.has_value()) << "[" << zorv::to_string(result.error().kind) << "] "
                                        << result.error().message.substr(0, 300);
        ASSERT_TRUE(result->command.has_value());
        std::string line;
        result->command->render(line);
        if (line.size() < 1000) {
            EXPECT_EQ(line, *c.rendered);
        } else {  // a mismatch in a huge rendering would print megabytes
            EXPECT_TRUE(line == *c.rendered) << "rendering differs; first 200 bytes: " << line.substr(0, 200);
        }
        return;
    }
    ASSERT_FALSE(result.has_value()) << "accepted; expected an error of kind " << zorv::to_string(*c.error);
    const zorv::ParseError& e = result.error();
    EXPECT_EQ(zorv::to_string(e.kind), zorv::to_string(*c.error)) << e.message.substr(0, 300);
    EXPECT_FALSE(e.message.empty());
    EXPECT_TRUE(cmdline::is_valid_utf8(e.message)) << "the message is not UTF-8";
    for (const std::string& part : c.message_has)
        EXPECT_NE(e.message.find(part), std::string::npos) << "no \"" << part << "\" in: " << e.message.substr(0, 300);
    if (c.message_max) {
        EXPECT_LE(e.message.size(), c.message_max) << e.message.substr(0, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, BadInputTest, testing::ValuesIn(bad_inputs()),
                         [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

// Inputs found by fuzz/parse_fuzz, as raw fuzzer bytes: words separated by
// NUL, "zorv" in front. Each must come back as a command or an error whose
// kind is known and whose message is non-empty UTF-8, the same both times.
struct FuzzRegression {
    const char* name;
    std::string_view bytes;
};

constexpr FuzzRegression fuzz_regressions[] = {
    {"dash_dash_only", std::string_view("--\0", 3)},
};

std::string outcome(const cmdline::expected<zorv::Cli, zorv::ParseError>& result) {
    if (result) {
        std::string out = "ok: ";
        if (result->command) result->command->render(out);
        return out;
    }
    return "error: " + std::string(zorv::to_string(result.error().kind)) + " " + result.error().message;
}

TEST(FuzzRegressions, EachGivesAStableCommandOrError) {
    for (const FuzzRegression& r : fuzz_regressions) {
        SCOPED_TRACE(r.name);
        const auto words = fuzz::split_words(r.bytes);
        const auto first = zorv::Cli::parse_args(words);
        const auto second = zorv::Cli::parse_args(words);
        EXPECT_EQ(outcome(first), outcome(second));
        if (first) continue;
        const auto& kinds = cmdline::all_error_kinds;
        EXPECT_NE(std::find(std::begin(kinds), std::end(kinds), first.error().kind), std::end(kinds));
        EXPECT_FALSE(first.error().message.empty());
        EXPECT_TRUE(cmdline::is_valid_utf8(first.error().message));
    }
}

}  // namespace
