// SPDX-License-Identifier: MIT
// A member's initialiser is its argument's default, whatever its value, and an
// argument is required only where its field says `.required()`. The record
// below gathers the initialisers that once made an option required or were
// dropped: a zero, an enumeration's first value, a type of the tool's own
// with an initial value, doubles, an empty text. (Those that cannot be sound
// do not compile: tests/compile_fail/field_fit.cpp.)
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cmdline/help/help.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/record/exact_double.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/record/record_origins.hpp"
#include "cmdline/unparse/args_of.hpp"
#include "cmdline/text/numbers.hpp"
#include "support/definition_lookup.hpp"

namespace defaults_test {

enum class Color { auto_, always, never };
inline constexpr cmdline::EnumName<Color> color_names[] = {
    {Color::auto_, "auto"}, {Color::always, "always"}, {Color::never, "never"}};

// A type of the tool's own whose value starts as something of its own.
struct Port {
    std::uint16_t number = 8080;
    bool operator==(const Port&) const = default;
};

}  // namespace defaults_test

template <>
struct cmdline::value_traits<defaults_test::Color> : cmdline::enum_traits<defaults_test::color_names> {};

template <>
struct cmdline::value_traits<defaults_test::Port> {
    static constexpr std::string_view expected = "a port number";
    // Constant where an expected holding a std::string is (C++23): cmdline/expected.hpp.
    static CMDLINE_CONSTEXPR_EXPECTED cmdline::expected<defaults_test::Port, std::string> parse(
        std::string_view text) {
        const auto number = value_traits<std::uint16_t>::parse(text);
        if (!number) return cmdline::unexpected(std::string());
        return defaults_test::Port{*number};
    }
    static constexpr std::string text(const defaults_test::Port& port) {
        return value_traits<std::uint16_t>::text(port.number);
    }
};

namespace defaults_test {
namespace {

using cmdline::field, cmdline::flag, cmdline::option, cmdline::positional;

struct Traps {
    static constexpr cmdline::CommandInfo info{"traps", "Initialisers that once misled"};
    std::uint32_t limit = 0;
    Color color = Color::auto_;
    Port port;
    double ratio = 0.5;
    double third = 1.0 / 3;
    double tiny = std::numeric_limits<double>::denorm_min();
    double huge = 1e300;
    double nothing = 0;
    std::int8_t lowest = -128;
    std::uint32_t agreed = 0;  // a default text that reads as the initialiser, shown as written
    std::string label;         // an empty text: no default shown, empty when absent
    std::string mode;          // an empty text with a default text: the default text's value
    std::uint32_t needed = 0;  // required because the field says so
    bool colour = false;
    std::uint8_t verbose = 0;
    static constexpr auto fields() {
        return std::tuple{field(&Traps::limit, option<"limit">()),
                          field(&Traps::color, option<"color">()),
                          field(&Traps::port, option<"port">()),
                          field(&Traps::ratio, option<"ratio">()),
                          field(&Traps::third, option<"third">()),
                          field(&Traps::tiny, option<"tiny">()),
                          field(&Traps::huge, option<"huge">()),
                          field(&Traps::nothing, option<"nothing">()),
                          field(&Traps::lowest, option<"lowest">()),
                          field(&Traps::agreed, option<"agreed">().default_text("000")),
                          field(&Traps::label, option<"label">()),
                          field(&Traps::mode, option<"mode">().default_text("listen")),
                          field(&Traps::needed, option<"needed">().required()),
                          field(&Traps::colour, flag<"colour">()),
                          field(&Traps::verbose, flag<"verbose">().short_name('v'))};
    }
    bool operator==(const Traps&) const = default;
};

constexpr cmdline::Command traps = cmdline::make_command<Traps>();
static_assert(cmdline::is_sound<traps>());

cmdline::expected<Traps, cmdline::Error> parse(std::vector<std::string_view> words) {
    words.insert(words.begin(), "traps");
    auto m = cmdline::parse_raw(traps, words);
    if (!m) return cmdline::unexpected(std::move(m.error()));
    return cmdline::convert<Traps>(*m);
}

TEST(RecordDefaults, InitialisersAreShownAsDefaultsAndRequirednessIsStated) {
    struct Row {
        std::string_view id;
        bool has_default;
        std::string_view default_text;
        bool required;
    };
    const Row rows[] = {
        {"limit", true, "0", false},
        {"color", true, "auto", false},
        {"port", true, "8080", false},
        {"ratio", true, "0.5", false},
        {"third", true, "0.3333333333333333", false},
        {"tiny", true, "5e-324", false},
        {"huge", true, "1e+300", false},
        {"nothing", true, "0", false},
        {"lowest", true, "-128", false},
        {"agreed", true, "000", false},
        {"label", false, "", false},
        {"mode", true, "listen", false},
        {"needed", false, "", true},
        {"colour", false, "", false},
        {"verbose", false, "", false},
    };
    ASSERT_EQ(traps.args().size(), std::size(rows));
    for (const Row& row : rows) {
        const cmdline::Arg* arg = test_support::find_arg(traps, row.id);
        ASSERT_NE(arg, nullptr) << row.id;
        EXPECT_EQ(arg->has_default(), row.has_default) << row.id;
        EXPECT_EQ(arg->default_text(), row.default_text) << row.id;
        EXPECT_EQ(arg->is_required(), row.required) << row.id;
    }
    const std::string help = cmdline::render_help(traps, "traps");
    for (std::string_view note : {"[default: 0]", "[default: auto]", "[default: 8080]", "[default: 0.5]",
                                  "[default: 0.3333333333333333]", "[default: 5e-324]", "[default: 1e+300]"})
        EXPECT_NE(help.find(note), std::string::npos) << note << "\n" << help;
    EXPECT_EQ(help.find("[default: ]"), std::string::npos) << help;
}

TEST(RecordDefaults, WhatIsLeftOutKeepsItsInitialValue) {
    Traps given;
    given.needed = 1;
    struct Case {
        std::string_view name;
        std::vector<std::string_view> words;
        Traps expected;
    };
    Traps changed = given;
    changed.limit = 5;
    changed.color = Color::never;
    changed.port = Port{22};
    changed.ratio = 0.25;
    changed.label = "x";
    changed.mode = "wait";
    changed.colour = true;
    changed.verbose = 2;
    Traps from_defaults = given;
    from_defaults.mode = "listen";
    const Case cases[] = {
        {"nothing but the required option", {"--needed=1"}, from_defaults},
        {"each given",
         {"--needed=1", "--limit=5", "--color=never", "--port=22", "--ratio=0.25", "--label=x", "--mode=wait",
          "--colour", "-vv"},
         changed},
    };
    for (const Case& c : cases) {
        const auto record = parse(c.words);
        ASSERT_TRUE(record) << c.name << ": " << record.error().message;
        EXPECT_EQ(*record, c.expected) << c.name;
    }
    // Bit for bit: the double defaults read back as the initialisers.
    const auto record = parse({"--needed=1"});
    ASSERT_TRUE(record) << record.error().message;
    EXPECT_EQ(std::memcmp(&record->third, &given.third, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&record->tiny, &given.tiny, sizeof(double)), 0);

    const auto missing = parse({});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, cmdline::ErrorKind::missing_required_argument);
    EXPECT_EQ(missing.error().argument, "--needed <NEEDED>");
}

// A record the compiler cannot build (a std::filesystem::path member; under
// clang with libstdc++ 12 any record holding a std::string) has its
// initialisers read when the program runs: the same defaults, help, parse,
// origins and way back as a record built at compile time, on every compiler.
struct Unbuildable {
    static constexpr cmdline::CommandInfo info{"serve", "A record with a path"};
    std::filesystem::path root;
    std::uint32_t port = 8080;
    std::string mode = "listen";
    std::string label;  // empty: no default
    Color color = Color::never;
    Port own{443};
    double ratio = 0.1;
    bool colour = true;
    std::uint32_t agreed = 7;
    static constexpr auto fields() {
        return std::tuple{field(&Unbuildable::root, option<"root">().required()),
                          field(&Unbuildable::port, option<"port">()),
                          field(&Unbuildable::mode, option<"mode">()),
                          field(&Unbuildable::label, option<"label">()),
                          field(&Unbuildable::color, option<"color">()),
                          field(&Unbuildable::own, option<"own">()),
                          field(&Unbuildable::ratio, option<"ratio">()),
                          field(&Unbuildable::colour, flag<"colour">().negatable()),
                          field(&Unbuildable::agreed, option<"agreed">().default_text("7"))};
    }
    bool operator==(const Unbuildable&) const = default;
};

TEST(RecordDefaults, InitialisersTheCompilerCannotReadAreReadWhenTheProgramRuns) {
    static_assert(!cmdline::record_detail::constant_record<Unbuildable>);
    constexpr cmdline::Command serve = cmdline::make_command<Unbuildable>();
    const std::pair<std::string_view, std::string_view> defaults[] = {
        {"port", "8080"}, {"mode", "listen"}, {"color", "never"}, {"own", "443"},
        {"ratio", "0.1"}, {"colour", "true"},  {"agreed", "7"}};
    for (const auto& [id, text] : defaults) {
        const cmdline::Arg* arg = test_support::find_arg(serve, id);
        ASSERT_NE(arg, nullptr) << id;
        EXPECT_TRUE(arg->has_default()) << id;
        EXPECT_EQ(arg->default_text(), text) << id;
    }
    EXPECT_FALSE(test_support::find_arg(serve, "label")->has_default());
    EXPECT_FALSE(test_support::find_arg(serve, "root")->has_default());
    const std::string help = cmdline::render_help(serve, "serve");
    for (std::string_view note : {"[default: 8080]", "[default: listen]", "[default: never]", "[default: 443]",
                                  "[default: 0.1]", "[default: true]", "[default: 7]"})
        EXPECT_NE(help.find(note), std::string::npos) << note << "\n" << help;
    EXPECT_EQ(help.find("[default: ]"), std::string::npos) << help;

    const std::vector<std::string_view> words = {"serve", "--root=/srv", "--no-colour"};
    const auto m = cmdline::parse(serve, words);
    ASSERT_TRUE(m) << m.error().message;
    const auto record = cmdline::convert<Unbuildable>(*m);
    ASSERT_TRUE(record) << record.error().message;
    Unbuildable expected;
    expected.root = "/srv";
    expected.colour = false;
    EXPECT_EQ(*record, expected);
    EXPECT_EQ(cmdline::origin_of(*m, &Unbuildable::port).source, cmdline::ValueSource::default_value);
    EXPECT_EQ(cmdline::origin_of(*m, &Unbuildable::colour).source, cmdline::ValueSource::command_line);
    // The way back leaves the defaults out, as for any record (a text with no
    // default is written, empty as it is).
    const auto back = cmdline::args_of(*record);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(*back, (std::vector<std::string>{"serve", "--root=/srv", "--label=", "--no-colour"}));
}

// Results built by hand hold no defaults: every non-optional value must be
// there, whatever its initialiser, and the first one absent is named.
TEST(RecordDefaults, HandBuiltResultsHoldEveryValue) {
    cmdline::Matches m;
    m.set_u32("needed", 4);
    const auto record = cmdline::convert<Traps>(m);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error().kind, cmdline::ErrorKind::missing_required_argument);
    EXPECT_EQ(record.error().argument, "limit");
}

// The compile-time text of a double is what std::to_chars writes, and the
// compile-time reading of a text agrees with from_chars, across values that
// stress the digit search: powers of two and ten and their neighbours,
// subnormals, the extremes, and random bit patterns.
std::string to_chars_text(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// The engine's own reading: from_chars, or fast_float where the standard
// library has no from_chars for double (libc++).
bool from_chars_reads_as(const std::string& text, double v) {
    const std::optional<double> read = cmdline::parse_decimal(text);
    return read && *read == v;
}

TEST(RecordDefaults, DoubleTextsAgreeWithToCharsAndFromChars) {
    std::vector<double> values = {0.1, 0.3, 1.0 / 3, 2.0 / 3, 100, 12345, 0.001, 0.0001, 1e21, 1e22, 1e23,
                                  1.2345678901234567e21, 1742267765724840960.0, 9007199254740993.0,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(), -0.0};
    for (int e = -1074; e <= 1023; e += 7) {
        const double power = std::ldexp(1.0, e);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 2 * power)});
    }
    for (int e = -320; e <= 308; e += 3) values.push_back(std::pow(10.0, e));
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (double v : values) {
        const std::string expected = to_chars_text(v);
        ASSERT_EQ(cmdline::exact_double::shortest_text(v).view(), expected);
        EXPECT_TRUE(cmdline::exact_double::reads_as(expected, v)) << expected;
        for (double neighbour : {std::nextafter(v, -INFINITY), std::nextafter(v, INFINITY)}) {
            if (!std::isfinite(neighbour)) continue;
            EXPECT_FALSE(cmdline::exact_double::reads_as(expected, neighbour)) << expected;
        }
        // Forty digits: past the shortest, close to the half-way points.
        char longer[80];
        const int n = std::snprintf(longer, sizeof longer, "%.40e", v);
        const std::string text(longer, static_cast<std::size_t>(n));
        EXPECT_EQ(cmdline::exact_double::reads_as(text, v), from_chars_reads_as(text, v)) << text;
    }
}

TEST(RecordDefaults, DoubleTextsThatDoNotReadAsTheValue) {
    struct Case {
        std::string_view text;
        double value;
        bool reads;
    };
    const Case cases[] = {
        {"+.5", 0.5, true},
        {"5e-1", 0.5, true},
        {"0.50", 0.5, true},
        {"0.10000000000000001", 0.1, true},
        {"0.1000000000000001", 0.1, false},
        {"-0", 0.0, true},
        {"0e999999999999", 0.0, true},
        {"1e-400", 0.0, false},  // out of range, not zero
        {"1e309", std::numeric_limits<double>::max(), false},
        {"1.7976931348623158e308", std::numeric_limits<double>::max(), true},
        {"-0.5", 0.5, false},
        {"0.5x", 0.5, false},
        {"inf", INFINITY, false},
        {"", 0.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmdline::exact_double::reads_as(c.text, c.value), c.reads) << c.text;
    EXPECT_EQ(cmdline::exact_double::shortest_text(NAN).view(), "");
}

}  // namespace
}  // namespace defaults_test
