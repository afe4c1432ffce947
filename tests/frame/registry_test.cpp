// The registry of cli_parse: its 48 entries, their order and their settings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/case_vectors.hpp"
#include "suite/registry.hpp"

namespace {

const std::vector<std::string_view> expected_names = {
    "live_fork_pulse_psyche_flag_parses",
    "live_revive_pulse_psyche_flag_parses",
    "live_start_default_period_is_480",
    "live_start_period_60_threads_through",
    "live_start_pulse_psyche_default_false",
    "live_start_pulse_psyche_flag_parses",
    "parse_ask_alias",
    "parse_cleanup_session",
    "parse_cleanup_session_with_id",
    "parse_deliver_alias",
    "parse_doctor",
    "parse_doctor_fix",
    "parse_gsd_setup",
    "parse_list",
    "parse_live_amend_signoff",
    "parse_live_clear_psyche",
    "parse_live_commune",
    "parse_live_commune_no_id",
    "parse_live_list",
    "parse_live_list_psyches",
    "parse_live_psyche_download",
    "parse_live_pulse_wait",
    "parse_live_revive",
    "parse_live_revive_period",
    "parse_live_start",
    "parse_live_start_period",
    "parse_live_stop",
    "parse_live_stop_all",
    "parse_poll_all_flags",
    "parse_poll_minimal",
    "parse_poll_session_id",
    "parse_reboot",
    "parse_reboot_without_id",
    "parse_reply_deprecated",
    "parse_ring",
    "parse_ring_without_from",
    "parse_send",
    "parse_send_deferred",
    "parse_send_with_reply_to",
    "parse_send_without_from",
    "parse_session_resume",
    "parse_setup",
    "parse_setup_with_mode",
    "parse_stash",
    "parse_stash_with_psyche",
    "parse_stop_all",
    "parse_stop_id",
    "reject_unknown_subcommand",
};

std::size_t position_of(std::string_view name) {
    for (std::size_t i = 0; i < suite::registry.size(); ++i) {
        if (suite::registry[i].name == name) return i;
    }
    return suite::registry.size();
}

TEST(Registry, HoldsTheFortyEightCasesInOrder) {
    std::vector<std::string_view> names;
    for (const suite::CaseEntry& entry : suite::registry) names.push_back(entry.name);
    EXPECT_EQ(names, expected_names);
}

TEST(Registry, NamesAscendStrictlyInByteOrder) {
    for (std::size_t i = 1; i < suite::registry.size(); ++i) {
        EXPECT_LT(suite::registry[i - 1].name.compare(suite::registry[i].name), 0)
            << suite::registry[i - 1].name << " / " << suite::registry[i].name;
    }
    // A name comes before every longer name it begins, and '_' before letters.
    EXPECT_LT(position_of("parse_live_list"), position_of("parse_live_list_psyches"));
    EXPECT_LT(position_of("parse_send_with_reply_to"), position_of("parse_send_without_from"));
    EXPECT_LT(position_of("parse_live_stop"), position_of("parse_live_stop_all"));
    EXPECT_LT(position_of("parse_send_without_from"), suite::registry.size());
}

TEST(Registry, EveryEntryIsAPlainRunnableCase) {
    for (const suite::CaseEntry& entry : suite::registry) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_FALSE(entry.ignore);
        EXPECT_FALSE(entry.ignore_message.has_value());
        EXPECT_EQ(entry.expected_failure.kind, suite::ExpectedFailure::Kind::none);
        EXPECT_NE(entry.function, nullptr);
        for (char c : entry.name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << c;
        }
    }
}

// Reports point at the source of a case: the span must hold the name where
// its function is defined.
TEST(Registry, SourceSpanPointsAtTheNameOfTheCaseFunction) {
    for (const suite::CaseEntry& entry : suite::registry) {
        SCOPED_TRACE(std::string(entry.name));
        ASSERT_FALSE(entry.source_path.empty());
        std::ifstream in(std::string(FRAME_PROJECT_SOURCE_DIR) + "/" + std::string(entry.source_path));
        ASSERT_TRUE(in.good()) << entry.source_path;
        std::string line;
        for (std::uint32_t n = 0; n < entry.start_line && std::getline(in, line); ++n) {
        }
        ASSERT_GE(entry.start_col, 1u);
        EXPECT_EQ(entry.end_line, entry.start_line);
        EXPECT_EQ(entry.end_col - entry.start_col, entry.name.size());
        ASSERT_GE(line.size(), entry.start_col - 1 + entry.name.size()) << line;
        EXPECT_EQ(line.substr(entry.start_col - 1, entry.name.size()), entry.name)
            << entry.source_path << ":" << entry.start_line << ": " << line;
        EXPECT_TRUE(line.starts_with("void ")) << line;
    }
}

// The words of the first `Cli::parse_args({...})` between `from` and the
// next function definition; empty when the function parses nothing.
std::vector<std::string> first_parse_vector(std::istream& in) {
    std::string body;
    for (std::string line; std::getline(in, line) && !line.starts_with("void ");) body.append(line).push_back(' ');
    constexpr std::string_view call = "Cli::parse_args({";
    const auto start = body.find(call);
    if (start == std::string::npos) return {};
    const auto end = body.find("})", start);
    std::vector<std::string> words;
    for (auto open = body.find('"', start); open < end; open = body.find('"', open + 1)) {
        const auto close = body.find('"', open + 1);
        words.push_back(body.substr(open + 1, close - open - 1));
        open = close;
    }
    return words;
}

// The benchmarks and the instruction counts time the cases' own command
// lines: their copy must follow every change to a case.
TEST(Registry, BenchmarkVectorsAreTheCasesOwn) {
    ASSERT_EQ(std::size(bench::case_vectors), suite::registry.size());
    for (std::size_t i = 0; i < suite::registry.size(); ++i) {
        const suite::CaseEntry& entry = suite::registry[i];
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(bench::case_vectors[i].name, entry.name);
        std::ifstream in(std::string(FRAME_PROJECT_SOURCE_DIR) + "/" + std::string(entry.source_path));
        std::string line;
        for (std::uint32_t n = 0; n < entry.start_line && std::getline(in, line); ++n) {
        }
        const std::vector<std::string> in_case = first_parse_vector(in);
        const std::vector<std::string> in_bench(bench::case_vectors[i].argv.begin(), bench::case_vectors[i].argv.end());
        EXPECT_EQ(in_bench, in_case);
    }
}

}  // namespace
