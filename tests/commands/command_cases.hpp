// SPDX-License-Identifier: MIT
// Table-driven command-line cases: an argument vector and either the whole
// command it must become or the rejection it must meet.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include "cmdline/expected.hpp"
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/root.hpp"
#include "suite/command_lines.hpp"

namespace zorv::command_cases {

using Kind = ParseErrorKind;

inline constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();

// What a line gives, in the suite's own form (suite/command_lines.hpp): the
// whole command, or a rejection with the kind and the argument it names.
using suite::Outcome;
using suite::Rejected;

inline Rejected rejected() { return {}; }
inline Rejected rejected(Kind kind, std::string_view names = {}) { return {kind, names}; }

struct Case {
    std::vector<std::string_view> words;  // everything after the program name
    Outcome expected;
};

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << "zorv";
    for (std::string_view w : c.words) *os << ' ' << rendered(w);
}

inline cmdline::expected<Cli, ParseError> parse_words(const std::vector<std::string_view>& words) {
    std::vector<std::string_view> argv{"zorv"};
    argv.insert(argv.end(), words.begin(), words.end());
    return Cli::parse_args(std::span<const std::string_view>(argv));
}

inline std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

inline void expect_outcome(const Case& c) {
    const auto result = parse_words(c.words);

    if (const Commands* want = std::get_if<Commands>(&c.expected)) {
        ASSERT_TRUE(result.has_value()) << "rejected (" << to_string(result.error().kind)
                                        << "): " << result.error().message;
        ASSERT_TRUE(result->command.has_value()) << "parsed without a command";
        EXPECT_TRUE(*result->command == *want) << "  actual: " << rendered(*result->command)
                                               << "\nexpected: " << rendered(*want);
        return;
    }

    const Rejected& want = std::get<Rejected>(c.expected);
    ASSERT_FALSE(result.has_value()) << "accepted as "
                                     << (result->command ? rendered(*result->command) : std::string("no command"));
    // Whatever the kind, a rejection is a complete, displayable error value.
    const ParseError& error = result.error();
    EXPECT_NE(to_string(error.kind), "unknown-kind");
    EXPECT_FALSE(error.is_request()) << to_string(error.kind);
    EXPECT_FALSE(error.message.empty()) << to_string(error.kind);
    EXPECT_FALSE(error.usage.empty()) << "no display context for: " << error.message;
    if (want.kind) {
        EXPECT_EQ(to_string(error.kind), to_string(*want.kind)) << error.message;
    }
    if (!want.names.empty()) {
        EXPECT_NE(lowered(error.message).find(lowered(want.names)), std::string::npos)
            << "message does not name " << want.names << ": " << error.message;
    }
}

// "07_poll_x_timeout_0": the row number keeps names unique, the words make
// them readable.
inline std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.index < 10 ? "0" + std::to_string(info.index) : std::to_string(info.index);
    for (std::string_view word : info.param.words) {
        name += '_';
        if (word.empty()) name += "empty";
        for (char ch : word) {
            const bool keep = std::isalnum(static_cast<unsigned char>(ch)) != 0;
            if (keep) name += ch;
            else if (name.back() != '_') name += '_';
        }
        while (name.back() == '_') name.pop_back();
    }
    if (name.size() > 80) name.resize(80);
    return name;
}

}  // namespace zorv::command_cases
