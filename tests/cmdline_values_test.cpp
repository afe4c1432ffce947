// SPDX-License-Identifier: MIT
// Value conversion (integers, UTF-8 text, paths, defaults) and the
// similarity measure behind suggestions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/value_kind.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/text/suggest.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueSource;
namespace kinds = cmdline::kinds;

constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
// Held in 64 bits like the bound above, so that one table column can carry both, along with texts
// that lie just past the 32-bit range.
constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();

// The command most of the tests here parse against. No argument is required, so an empty command
// line still succeeds. "warn", "notice" and "archive" carry defaults, while "bytes" has none,
// which lets the tests tell a defaulted value from an absent one. "label" and "owner" name no kind
// and are held to UTF-8 as text.
constexpr Arg quota_args[] = {
    Arg::positional("owner"),
    Arg::option("bytes").long_name("bytes").value_type(kinds::u64),
    Arg::option("messages").long_name("messages").short_name('m').value_type(kinds::u32),
    Arg::option("label").long_name("label"),
    Arg::option("spool").long_name("spool").value_type(kinds::path),
    Arg::option("warn").long_name("warn").value_type(kinds::u32).default_text("80"),
    Arg::option("notice").long_name("notice").default_text("quota reached"),
    Arg::option("archive").long_name("archive").value_type(kinds::boolean).default_text("false"),
};

// Built on the first call and kept until the program ends, so no result of run() can outlive the
// command it was parsed against.
const Command& quota() {
    static const Command c = Command("quota").args<quota_args>();
    return c;
}

// Takes the words by value because it puts the program name in front of them; callers list only
// what follows it. The vector ends with the call, but the views in it point at string literals,
// whose characters remain.
cmdline::expected<cmdline::Matches, cmdline::Error> run(std::vector<std::string_view> words) {
    words.insert(words.begin(), "quota");
    return cmdline::parse(quota(), words);
}

TEST(Values, UnsignedIntegersAcceptOnlyPlainDecimal) {
    struct Case {
        std::string_view text;
        std::uint64_t max;
        std::optional<std::uint64_t> expected;
    };
    // The rows around each bound catch arithmetic that wraps. In 64 bits 18446744073709551616
    // would wrap to 0 and 18446744073709551620 to 4, both of which look like small, acceptable
    // numbers. 99999999999999999999 has as many digits as the largest value, so counting digits
    // cannot refuse it, and 018446744073709551615 has one more yet must pass, since a leading zero
    // adds nothing.
    const Case cases[] = {
        {"0", u64_max, 0},
        {"7", u64_max, 7},
        {"+5", u64_max, 5},
        {"007", u64_max, 7},
        {"+0", u64_max, 0},
        {"18446744073709551615", u64_max, u64_max},
        {"018446744073709551615", u64_max, u64_max},
        {"18446744073709551616", u64_max, std::nullopt},
        {"18446744073709551620", u64_max, std::nullopt},
        {"99999999999999999999", u64_max, std::nullopt},
        {"4294967295", u32_max, u32_max},
        {"4294967296", u32_max, std::nullopt},
        {"42949672950", u32_max, std::nullopt},
        // Small bounds are honoured for every digit.
        {"5", 5, 5},
        {"6", 5, std::nullopt},
        {"9", 5, std::nullopt},
        {"10", 9, std::nullopt},
        {"0", 0, 0},
        {"1", 0, std::nullopt},
        // Anything but an optional '+' and digits.
        {"", u64_max, std::nullopt},
        {"+", u64_max, std::nullopt},
        {"++5", u64_max, std::nullopt},
        {"-1", u64_max, std::nullopt},
        {"-0", u64_max, std::nullopt},
        {" 5", u64_max, std::nullopt},
        {"5 ", u64_max, std::nullopt},
        {"0x10", u64_max, std::nullopt},
        {"1_000", u64_max, std::nullopt},
        {"1'000", u64_max, std::nullopt},
        {"1,000", u64_max, std::nullopt},
        {"1.5", u64_max, std::nullopt},
        {"1e3", u64_max, std::nullopt},
        {"\xd9\xa3", u64_max, std::nullopt},  // ARABIC-INDIC DIGIT THREE
    };
    // An empty optional equals no number, so a refusal cannot be mistaken for a converted 0.
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::parse_unsigned(c.text, c.max), c.expected) << "'" << c.text << "' max " << c.max;
    }
}

// Runs the conversion through a whole parse: each row is a single word, and the value is read back
// by the argument's id. The two kinds differ in their ceiling, so 18446744073709551615 passes for
// "bytes" and fails for "messages".
TEST(Values, IntegerOptionsConvertThroughTheirType) {
    struct Case {
        std::string_view word;
        std::string_view id;
        std::optional<std::uint64_t> expected;  // nullopt: value-validation
    };
    // The last two rows attach the value to the short name. In "-m-1" everything after the "m" is
    // the value, so "-1" has to be refused as a bad number and not read as another option.
    const Case cases[] = {
        {"--bytes=0", "bytes", 0},
        {"--bytes=18446744073709551615", "bytes", u64_max},
        {"--bytes=+5", "bytes", 5},
        {"--bytes=007", "bytes", 7},
        {"--bytes=18446744073709551616", "bytes", std::nullopt},
        {"--bytes=", "bytes", std::nullopt},
        {"--bytes=-1", "bytes", std::nullopt},
        {"--bytes= 5", "bytes", std::nullopt},
        {"--bytes=5 ", "bytes", std::nullopt},
        {"--bytes=0x10", "bytes", std::nullopt},
        {"--bytes=1_000", "bytes", std::nullopt},
        {"--bytes=1'000", "bytes", std::nullopt},
        {"--bytes=1.5", "bytes", std::nullopt},
        {"--bytes=1e3", "bytes", std::nullopt},
        {"--messages=4294967295", "messages", u32_max},
        {"--messages=4294967296", "messages", std::nullopt},
        {"--messages=18446744073709551615", "messages", std::nullopt},
        {"-m+12", "messages", 12},
        {"-m-1", "messages", std::nullopt},
    };
    for (const Case& c : cases) {
        auto m = run({c.word});
        if (!c.expected) {
            ASSERT_FALSE(m) << c.word;
            EXPECT_EQ(m.error().kind, ErrorKind::value_validation) << c.word << ": " << m.error().message;
            const std::string& msg = m.error().message;
            // Finds where the value starts in the word. In "--bytes=-1" the '=' is at index 7, so
            // the value starts at 8; in "-m-1" it starts at 2, after the dash and the letter. For
            // "--bytes=" the start equals the length, which substr allows, and the message must
            // then quote an empty value as ''.
            const std::size_t at = c.word.starts_with("--") ? c.word.find('=') + 1 : 2;
            const std::string bad = "'" + std::string(c.word.substr(at)) + "'";
            // The long name is expected even when the word used the short one, as "-m-1" does.
            EXPECT_NE(msg.find("--" + std::string(c.id)), std::string::npos) << msg;
            EXPECT_NE(msg.find(bad), std::string::npos) << msg << " lacks " << bad;
            continue;
        }
        ASSERT_TRUE(m) << c.word << ": " << m.error().message;
        // Each id is read through the accessor of its own kind, and the 32-bit result is widened
        // so that both compare with the same expected column.
        const std::optional<std::uint64_t> got =
            c.id == "bytes" ? m->u64(c.id).value() : std::optional<std::uint64_t>(m->u32(c.id).value());
        EXPECT_EQ(got, c.expected) << c.word;
    }
}

TEST(Values, BooleanOptionsTakeExactlyTrueOrFalse) {
    struct Case {
        std::vector<std::string_view> words;
        std::optional<bool> expected;  // nullopt: value-validation
    };
    const Case cases[] = {
        {{"--archive=true"}, true},
        {{"--archive", "false"}, false},
        {{}, false},  // the default text goes through the same conversion
        {{"--archive=TRUE"}, std::nullopt},
        {{"--archive=yes"}, std::nullopt},
        {{"--archive=1"}, std::nullopt},
        {{"--archive="}, std::nullopt},
        {{"--archive", "true "}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string label = testing::PrintToString(c.words);
        auto m = run(c.words);
        if (!c.expected) {
            ASSERT_FALSE(m) << label;
            EXPECT_EQ(m.error().kind, ErrorKind::value_validation) << label;
            EXPECT_NE(m.error().message.find("for '--archive <ARCHIVE>': expected 'true' or 'false'"),
                      std::string::npos)
                << label << ": " << m.error().message;
            continue;
        }
        ASSERT_TRUE(m) << label << ": " << m.error().message;
        EXPECT_EQ(m->flag("archive").value(), c.expected) << label;
        // The one row without words is the one that falls back on the default, so an empty list is
        // enough to tell which source to expect.
        EXPECT_EQ(m->source("archive"), c.words.empty() ? ValueSource::default_value : ValueSource::command_line)
            << label;
    }
}

TEST(Values, Utf8Validation) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    // The refused rows sit next to the limits of the encoding. f4 8f bf bf is U+10FFFF, and f4 90
    // 80 80 would be U+110000, one past it. ed a0 80 and ed bf bf would be U+D800 and U+DFFF, the
    // ends of the surrogate range. c1 bf would give 0x7f and e0 80 af 0x2f, which both fit in one
    // byte and so may not be spelled longer.
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xc3\xa9", true},
        {"\xe2\x82\xac", true},          // euro sign
        {"\xf0\x9f\x93\xa7", true},      // e-mail symbol
        {"\xf4\x8f\xbf\xbf", true},      // U+10FFFF
        {"\xef\xbf\xbf", true},          // U+FFFF
        {"\xff", false},
        {"\x80", false},                 // lone continuation byte
        {"caf\xc3", false},              // cut short
        {"\xe2\x82", false},
        {"\xc3\x28", false},             // bad continuation
        {"\xc0\x80", false},             // overlong NUL
        {"\xc1\xbf", false},
        {"\xe0\x80\xaf", false},         // overlong '/'
        {"\xf0\x80\x80\xaf", false},
        {"\xed\xa0\x80", false},         // surrogate
        {"\xed\xbf\xbf", false},
        {"\xf4\x90\x80\x80", false},     // past U+10FFFF
        {"\xf5\x80\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::is_valid_utf8(c.text), c.valid) << testing::PrintToString(std::string(c.text));
    }
}

TEST(Values, TextMustBeUtf8WhilePathsTakeAnyBytes) {
    auto bad_text = run({"--label=ab\xff"});
    ASSERT_FALSE(bad_text);
    // Bad encoding has an error kind of its own, apart from the value_validation that a malformed
    // number gets.
    EXPECT_EQ(bad_text.error().kind, ErrorKind::invalid_utf8);
    EXPECT_NE(bad_text.error().message.find("--label"), std::string::npos) << bad_text.error().message;

    // A positional has no option name, so the message has to identify it by its placeholder.
    auto bad_positional = run({"\xc0\x80"});
    ASSERT_FALSE(bad_positional);
    EXPECT_EQ(bad_positional.error().kind, ErrorKind::invalid_utf8);
    EXPECT_NE(bad_positional.error().message.find("[OWNER]"), std::string::npos) << bad_positional.error().message;

    // Neither ff nor fe can occur in UTF-8, yet a path must come back with both bytes unchanged.
    auto path = run({"--spool", "/var/\xff\xfe"});
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_EQ(path->path("spool").value(), "/var/\xff\xfe");

    auto text = run({"--label", "caf\xc3\xa9"});
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text("label").value(), "caf\xc3\xa9");
}

TEST(Values, DefaultsConvertLikeGivenValues) {
    auto absent = run({});
    ASSERT_TRUE(absent) << absent.error().message;
    EXPECT_EQ(absent->u32("warn").value(), 80u);
    EXPECT_EQ(absent->source("warn"), ValueSource::default_value);
    EXPECT_EQ(absent->text("notice").value(), "quota reached");
    EXPECT_EQ(absent->source("notice"), ValueSource::default_value);
    // Without a default an option that was not given stays absent, which a caller can tell apart
    // from a default that was filled in.
    EXPECT_EQ(absent->source("bytes"), ValueSource::absent);

    auto given = run({"--warn", "95"});
    ASSERT_TRUE(given);
    EXPECT_EQ(given->u32("warn").value(), 95u);
    EXPECT_EQ(given->source("warn"), ValueSource::command_line);
}

constexpr Arg broken_default_args[] = {
    Arg::option("depth").long_name("depth").value_type(kinds::u32).default_text("deep"),
};

// The default's text is converted during the parse, and only if nothing else supplies the value.
// "walk" alone therefore fails with an error quoting 'deep', while "--depth 3" succeeds with the
// same command.
TEST(Values, ABadDefaultFailsOnlyWhenItIsUsed) {
    const Command c = Command("walk").args<broken_default_args>();
    const std::string_view without[] = {"walk"};
    auto m = cmdline::parse(c, without);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind, ErrorKind::value_validation);
    EXPECT_NE(m.error().message.find("'deep'"), std::string::npos) << m.error().message;

    const std::string_view with[] = {"walk", "--depth", "3"};
    auto given = cmdline::parse(c, with);
    ASSERT_TRUE(given) << given.error().message;
    EXPECT_EQ(given->u32("depth").value(), 3u);
}

TEST(Suggest, EditDistanceCountsEditsAndAdjacentSwaps) {
    struct Case {
        std::string_view a, b;
        std::size_t distance;
    };
    // "sned" is one edit from "send" because swapping neighbours counts once; by substitutions it
    // would be two. "ca" to "abc" is 3, not 2, because letters that were swapped may not be edited
    // again: turning "ca" into "ac" and then putting "b" between them is ruled out.
    const Case cases[] = {
        {"send", "send", 0}, {"sned", "send", 1}, {"sen", "send", 1},  {"sendx", "send", 1},
        {"bend", "send", 1}, {"", "abc", 3},      {"abc", "", 3},      {"ca", "abc", 3},
        {"kitten", "sitting", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmdline::edit_distance(c.a, c.b, 10), c.distance) << c.a << " / " << c.b;
        // The distance must not depend on which word comes first.
        EXPECT_EQ(cmdline::edit_distance(c.b, c.a, 10), c.distance) << c.b << " / " << c.a;
    }
    // Past the limit the answer is only "too far".
    EXPECT_GT(cmdline::edit_distance("kitten", "sitting", 2), 2u);
    // Lengths 1 and 8 need at least seven insertions. Only a result above the limit is asked for,
    // not the 7 itself.
    EXPECT_GT(cmdline::edit_distance("a", "abcdefgh", 3), 3u);
}

// The full optimal-string-alignment table, with no band and no early exit.
std::size_t reference_distance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b. The extra row
    // and column stand for the empty prefix, so empty words need no special case.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Both indexes must exceed 1, or the look back two letters would leave the table. For
            // "sned" and "send" at i = 3, j = 3, the "ne" and "en" cross over, giving d[1][1] + 1
            // = 1. Continuing from before the pair is what keeps swapped letters from being edited
            // again.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

TEST(Suggest, BoundedDistanceAgreesWithTheFullTable) {
    // Short words over three letters, so that swaps, repeats and near misses
    // are common; every limit the suggester uses and a generous one.
    std::mt19937 random(20261215);
    // Gives words of 0 to 8 letters, so the empty word is drawn too.
    const auto word = [&random] {
        std::string w(random() % 9, 'a');
        for (char& ch : w) ch = static_cast<char>('a' + random() % 3);
        return w;
    };
    // The seed is fixed and the two words are drawn in separate statements, so the sequence is the
    // same on each run and a failing pair can be reproduced.
    for (int round = 0; round < 20000; ++round) {
        const std::string a = word();
        const std::string b = word();
        const std::size_t exact = reference_distance(a, b);
        for (std::size_t limit : {1u, 2u, 3u, 10u}) {
            const std::size_t got = cmdline::edit_distance(a, b, limit);
            // A distance equal to the limit must still be exact. With a true distance of 3, limit
            // 3 has to return 3, while limit 2 may return any number above 2.
            if (exact <= limit) {
                ASSERT_EQ(got, exact) << "'" << a << "' / '" << b << "' within " << limit;
            } else {
                ASSERT_GT(got, limit) << "'" << a << "' / '" << b << "' within " << limit;
            }
        }
    }
}

// "receive" is one swap from "recieve", while "remove" and "reserve" are each three edits away.
// The winner is offered second, so keeping merely the first or the last candidate would fail.
TEST(Suggest, KeepsTheClosestPlausibleCandidate) {
    cmdline::Suggester s("recieve");
    s.consider("remove");
    s.consider("receive");
    s.consider("reserve");
    EXPECT_EQ(s.best(), "receive");

    // Neither candidate shares a letter with "zz", so the result is empty instead of the least
    // distant of two poor matches.
    cmdline::Suggester far("zz");
    far.consider("send");
    far.consider("poll");
    EXPECT_EQ(far.best(), "");
}

}  // namespace
