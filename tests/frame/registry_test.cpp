// SPDX-License-Identifier: MIT
// The registry of cli_parse: its entries, their order and their settings, and
// the one store of command lines the cases read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "suite/command_lines.hpp"
#include "suite/registry.hpp"

namespace {

// The names in registry order, one a line, as a golden copy: the order the
// runner lists and starts the cases in.
TEST(Registry, HoldsTheCasesOfTheGoldenListInOrder) {
    std::string actual;
    for (const suite::CaseEntry& entry : suite::registry) actual.append(entry.name).append("\n");
    std::ifstream in(std::string(FRAME_GOLDEN_DIR) + "/case_names.txt", std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str());
}

std::size_t position_of(std::string_view name) {
    for (std::size_t i = 0; i < suite::registry.size(); ++i) {
        if (suite::registry[i].name == name) return i;
    }
    return suite::registry.size();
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

// The store has one row per case, in registry order, under the case's name:
// what the benchmarks time and the round trip writes back are the cases' own lines.
TEST(Registry, TheStoreOfCommandLinesHasARowForEachCase) {
    ASSERT_EQ(std::size(suite::command_lines), suite::registry.size());
    for (std::size_t i = 0; i < suite::registry.size(); ++i)
        EXPECT_EQ(suite::command_lines[i].name, suite::registry[i].name);
}

}  // namespace
