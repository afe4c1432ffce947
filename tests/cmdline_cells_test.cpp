// SPDX-License-Identifier: MIT
// Each value is read once into a cell (its word, the scalar its kind read,
// its origin): a tool's own check gets the value as its kind read it, a
// source with typed values fills the scalar without a word and is held to
// the same rules as the word, and the way back writes from the scalar.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/cmdline.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace cells_test {

// A type of the tool's own that counts how often it is parsed: "5s", "2m".
struct Duration {
    std::uint64_t seconds = 0;
    bool operator==(const Duration&) const = default;
};
inline int duration_parses = 0;

}  // namespace cells_test

template <>
struct cmdline::value_traits<cells_test::Duration> {
    static constexpr std::string_view expected = "a duration such as 5s or 2m";
    static cmdline::expected<cells_test::Duration, std::string> parse(std::string_view text) {
        ++cells_test::duration_parses;
        if (text.size() < 2) return cmdline::unexpected(std::string());
        const auto n = cmdline::parse_unsigned(text.substr(0, text.size() - 1), 1'000'000);
        if (!n) return cmdline::unexpected(std::string());
        if (text.back() == 's') return cells_test::Duration{*n};
        if (text.back() == 'm') return cells_test::Duration{*n * 60};
        return cmdline::unexpected(std::string());
    }
    static std::string text(const cells_test::Duration& d) { return std::to_string(d.seconds) + "s"; }
};

namespace {

using cmdline::Arg;
using cmdline::Command;
using cmdline::Scalar;
namespace kinds = cmdline::kinds;
using Env = std::map<std::string, std::string, std::less<>>;

bool even(std::uint32_t n) { return n % 2 == 0; }
bool short_wait(const cells_test::Duration& d) { return d.seconds <= 600; }
// A check that throws refuses the value as a false answer would.
bool lucky(const cells_test::Duration& d) {
#if defined(__cpp_exceptions)
    if (d.seconds == 13) throw std::runtime_error("unlucky");
#endif
    return d.seconds != 13;
}

constexpr Arg job_args[] = {
    Arg::option("batch").long_name("batch").value_kind(kinds::u32).check(cmdline::check_of<even>, "an even number").env(
        "JOB_BATCH"),
    Arg::option("wait")
        .long_name("wait")
        .value_kind(cmdline::kind_of<cells_test::Duration>())
        .check(cmdline::check_of<short_wait>, "at most ten minutes"),
    Arg::option("pause")
        .long_name("pause")
        .value_kind(cmdline::kind_of<cells_test::Duration>())
        .check(cmdline::check_of<lucky>, "a lucky duration"),
};
constexpr Command job = Command("job").args<job_args>();

std::string outcome(const Command& command, std::vector<std::string_view> words, const Env& env = {}) {
    words.insert(words.begin(), "job");
    const auto m = cmdline::parse(command, words, cmdline::Environment::of(env));
    return m ? "ok" : m.error().message;
}

// A typed check takes the value its kind read, from every source, and
// refuses with what it expects.
TEST(Cells, ATypedCheckGetsTheValueItsKindRead) {
    struct Case {
        std::vector<std::string_view> words;
        Env env;
        std::string_view wanted;  // "ok" or a part of the message
    };
    const Case cases[] = {
        {{"--batch", "4"}, {}, "ok"},
        {{"--batch", "+0010"}, {}, "ok"},
        {{"--batch", "7"}, {}, "expected an even number"},
        {{}, {{"JOB_BATCH", "9"}}, "expected an even number"},
        {{"--batch", "x"}, {}, "expected an unsigned integer"},
        {{"--wait", "2m"}, {}, "ok"},
        {{"--wait", "11m"}, {}, "expected at most ten minutes"},
        {{"--wait", "soon"}, {}, "expected a duration such as 5s or 2m"},
        {{"--pause", "12s"}, {}, "ok"},
        {{"--pause", "13s"}, {}, "expected a lucky duration"},
    };
    for (const Case& c : cases) {
        const std::string got = outcome(job, c.words, c.env);
        if (c.wanted == "ok") {
            EXPECT_EQ(got, "ok") << testing::PrintToString(c.words);
        } else {
            EXPECT_NE(got.find(c.wanted), std::string::npos) << got;
        }
    }
}

// The check of a value of the tool's own type gets the value the kind's
// parse made: the word is parsed once to be checked, not once more for the check.
TEST(Cells, AToolsOwnTypeIsParsedOnceToBeChecked) {
    cells_test::duration_parses = 0;
    const std::vector<std::string_view> words = {"job", "--wait", "5s"};
    const auto m = cmdline::parse(job, words, cmdline::Environment::of(Env{}));
    ASSERT_TRUE(m) << m.error().message;
    EXPECT_EQ(cells_test::duration_parses, 1);
    EXPECT_EQ(m->get<cells_test::Duration>("wait").value(), cells_test::Duration{5});
}

// What a reader gives typed (a file's integer or boolean) is held to the
// rules a word is: the same value is read, the same refusal is said.
constexpr Arg serve_args[] = {
    Arg::option("port").long_name("port").value_kind(kinds::u16).range(1, 65535),
    Arg::option("nice").long_name("nice").value_kind(kinds::i8),
    Arg::option("ratio").long_name("ratio").value_kind(kinds::f64).range(0, 1),
    Arg::option("fast").long_name("fast").value_kind(kinds::boolean),
    Arg::counted_flag("verbose").long_name("verbose").short_name('v').value_kind(kinds::u8).at_most(3),
};

struct Given {
    std::string_view id;
    std::string_view text;  // the item as a word; empty for the typed one
    Scalar value;
};
inline const Given* given_now = nullptr;

void give(cmdline::FileRequest& request) {
    auto values = std::make_shared<cmdline::FileValues>();
    const std::string_view file = values->add_file("srv.toml");
    for (const cmdline::ArgRow& row : request.table.rows()) {
        if (row.id != given_now->id) continue;
        const cmdline::FileOrigin* origin = values->origin(file, row.id, 2, 8);
        values->set({request.table.index_of(row), origin, {{given_now->text, origin, given_now->value}}});
    }
    request.values = std::move(values);
}
constexpr Command serve = Command("serve").args<serve_args>().config_files(&give);

std::string from_file(const Given& given) {
    given_now = &given;
    const std::vector<std::string_view> words = {"serve"};
    const auto m = cmdline::parse(serve, words, cmdline::Environment::of(Env{}));
    if (!m) return "error: " + m.error().message;
    return std::string(m->text(given.id).value().value_or("none"));
}

TEST(Cells, ATypedValueOfAFileIsHeldToTheRulesOfItsWord) {
    struct Case {
        std::string_view id;
        std::string_view word;
        Scalar typed;
    };
    const Case cases[] = {
        {"port", "8080", Scalar::of_unsigned(8080)},
        {"port", "0", Scalar::of_unsigned(0)},          // below the range
        {"port", "70000", Scalar::of_unsigned(70000)},  // beyond the kind
        {"nice", "-5", Scalar::of_signed(-5)},
        {"nice", "-200", Scalar::of_signed(-200)},
        {"nice", "200", Scalar::of_unsigned(200)},
        {"ratio", "0.25", Scalar::of_real(0.25)},
        {"ratio", "2", Scalar::of_real(2)},
        {"fast", "true", Scalar::of_boolean(true)},
        {"fast", "false", Scalar::of_boolean(false)},
        {"verbose", "2", Scalar::of_unsigned(2)},
        {"verbose", "4", Scalar::of_unsigned(4)},
    };
    for (const Case& c : cases) {
        const std::string as_word = from_file({c.id, c.word, {}});
        const std::string as_typed = from_file({c.id, {}, c.typed});
        EXPECT_EQ(as_typed, as_word) << c.id << " = " << c.word;
    }
    // The file is read at all: a value taken, one refused with the word it would have had.
    EXPECT_EQ(from_file({"port", {}, Scalar::of_unsigned(8080)}), "8080");
    const std::string refused = from_file({"port", {}, Scalar::of_unsigned(70000)});
    EXPECT_NE(refused.find("'70000'"), std::string::npos) << refused;
    EXPECT_NE(refused.find("expected an integer from 1 to 65535"), std::string::npos) << refused;
}

// The way back compares a value with its default by the scalar: a
// double's sign is part of it, so -0 is not the default 0 and is said.
struct Shift {
    static constexpr cmdline::CommandInfo info{"tool", "Shift"};
    double shift = 0;
    std::uint32_t count = 0;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Shift::shift, cmdline::option<"shift">()),
                          cmdline::field(&Shift::count, cmdline::option<"count">())};
    }
};

TEST(Cells, TheWayBackComparesTheScalarWithTheDefault) {
    struct Case {
        Shift record;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {{0.0, 0}, {"tool"}},
        {{-0.0, 0}, {"tool", "--shift=-0"}},
        {{0.5, 7}, {"tool", "--shift=0.5", "--count=7"}},
    };
    for (const Case& c : cases) {
        const auto words = cmdline::args_of(c.record);
        ASSERT_TRUE(words) << words.error().message;
        EXPECT_EQ(*words, c.words);
    }
}

}  // namespace
