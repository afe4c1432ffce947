// SPDX-License-Identifier: MIT
// What an argument asks of a value beyond its kind: ranges, the common
// checks, a tool's own check; read alike by the parse (from every source),
// help, the manual and the Markdown reference, and kept by a record field.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cmdline/cmdline.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;
namespace kinds = cmdline::kinds;

bool even(std::string_view text) { return !text.empty() && (text.back() - '0') % 2 == 0; }

constexpr Arg build_args[] = {
    Arg::option("jobs").long_name("jobs").short_name('j').value_kind(kinds::u32).range(1, 64).env("BUILD_JOBS"),
    Arg::option("nice").long_name("nice").value_kind(kinds::i32).range(-20, 19),
    Arg::option("timeout").long_name("timeout").value_kind(kinds::f64).at_least(0),
    Arg::option("ratio").long_name("ratio").value_kind(kinds::f64).range(0.5, 2.5),
    Arg::option("level").long_name("level").value_kind(kinds::u8).at_most(9).default_text("3"),
    Arg::option("batch").long_name("batch").value_kind(kinds::u32).check(even, "an even number"),
    Arg::option("name").long_name("name").non_empty(),
    Arg::option("input").long_name("input").value_kind(kinds::path).existing_file(),
    Arg::option("into").long_name("into").value_kind(kinds::path).existing_directory(),
    Arg::counted_flag("verbose").short_name('v').at_most(3),
};
constexpr Command build = Command("build").args<build_args>();
static_assert(cmdline::is_sound<build>());

using Env = std::map<std::string, std::string, std::less<>>;

std::string outcome(const std::vector<std::string_view>& words, const Env& env = {}) {
    std::vector<std::string_view> argv = {"build"};
    argv.insert(argv.end(), words.begin(), words.end());
    const auto m = cmdline::parse(build, argv, cmdline::Environment::of(env));
    return m ? "ok" : m.error().message;
}

// A directory holding a file, for the checks that look at the file system.
class ValueChecks : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("value_checks_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "notes.txt") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file() const { return (dir_ / "notes.txt").string(); }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

TEST_F(ValueChecks, AcceptWhatTheyAllowAndNameWhatTheyExpect) {
    // The words view these texts, which outlive the table.
    const std::string file = this->file();
    const std::string dir = this->dir();
    const std::string missing = dir + "/none";
    struct Case {
        std::vector<std::string_view> words;
        std::string expected;  // "ok", or the whole message
    };
    const Case cases[] = {
        {{"--jobs", "1"}, "ok"},
        {{"-j64"}, "ok"},
        {{"--jobs", "0"}, "invalid value '0' for '--jobs <JOBS>': expected an integer from 1 to 64"},
        {{"--jobs=65"}, "invalid value '65' for '--jobs <JOBS>': expected an integer from 1 to 64"},
        // A declared range names what the value may be, whatever refused it.
        {{"--jobs", "x"}, "invalid value 'x' for '--jobs <JOBS>': expected an integer from 1 to 64"},
        // Without one the kind says what it takes.
        {{"--batch", "x"}, "invalid value 'x' for '--batch <BATCH>': expected an unsigned integer from 0 to 4294967295"},
        {{"--nice", "-20"}, "ok"},
        {{"--nice", "-21"}, "invalid value '-21' for '--nice <NICE>': expected an integer from -20 to 19"},
        {{"--timeout", "0"}, "ok"},
        {{"--timeout", "-0.5"}, "invalid value '-0.5' for '--timeout <TIMEOUT>': expected a number of at least 0"},
        {{"--ratio", "2.5"}, "ok"},
        {{"--ratio", "2.51"}, "invalid value '2.51' for '--ratio <RATIO>': expected a number from 0.5 to 2.5"},
        // An open end is the kind's own: "-1" and "10" hear the same.
        {{"--level", "10"}, "invalid value '10' for '--level <LEVEL>': expected an integer from 0 to 9"},
        {{"--level=-1"}, "invalid value '-1' for '--level <LEVEL>': expected an integer from 0 to 9"},
        {{"--batch", "8"}, "ok"},
        {{"--batch", "7"}, "invalid value '7' for '--batch <BATCH>': expected an even number"},
        {{"--name", ""}, "invalid value '' for '--name <NAME>': expected a non-empty text"},
        {{"--input", file}, "ok"},
        {{"--input", dir}, "invalid value '" + dir + "' for '--input <INPUT>': expected an existing file"},
        {{"--input", missing}, "invalid value '" + missing + "' for '--input <INPUT>': expected an existing file"},
        {{"--into", dir}, "ok"},
        {{"--into", file}, "invalid value '" + file + "' for '--into <INTO>': expected an existing directory"},
        {{"-vvv"}, "ok"},
        {{"-vv", "-vv"}, "invalid value '4' for '-v': expected an integer from 0 to 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(c.words), c.expected) << testing::PrintToString(c.words);
    }
}

// A value from the environment is held to the same checks, and the error
// names the variable; the default is left alone when it passes.
TEST_F(ValueChecks, HoldForEverySource) {
    EXPECT_EQ(outcome({}, {{"BUILD_JOBS", "8"}}), "ok");
    EXPECT_EQ(outcome({}, {{"BUILD_JOBS", "100"}}),
              "invalid value '100' for '--jobs <JOBS>' (from the environment variable BUILD_JOBS): expected an "
              "integer from 1 to 64");
    // The command line wins, and its value is the one checked.
    EXPECT_EQ(outcome({"--jobs", "2"}, {{"BUILD_JOBS", "100"}}), "ok");
}

// ---- what a message about a value names -----------------------------------------

constexpr Arg serve_args[] = {
    Arg::option("port").long_name("port").value_kind(kinds::u16).range(1, 65535).env("SRV_PORT"),
    Arg::option("ratio").long_name("ratio").value_kind(kinds::f64).range(0.5, 2.5),
    Arg::option("timeout").long_name("timeout").value_kind(kinds::f64).at_least(0),
    Arg::option("share").long_name("share").value_kind(kinds::f64).range(0, 1),
    Arg::option("rate").long_name("rate").value_kind(kinds::f64),
    Arg::option("shift").long_name("shift").value_kind(kinds::i32),
    Arg::positional("factor").value_kind(kinds::f64),
};
// A reader of the tool's own giving the port the text a file would: "abc".
void port_from_file(cmdline::FileRequest& request) {
    auto values = std::make_shared<cmdline::FileValues>();
    const std::string_view file = values->add_file("srv.toml");
    for (const cmdline::ArgRow& row : request.table.rows()) {
        if (row.id != "port") continue;
        const cmdline::FileOrigin* origin = values->origin(file, "port", 2, 8);
        values->set({request.table.index_of(row), origin, {{values->keep("abc"), origin}}});
    }
    request.values = std::move(values);
}
constexpr Command serve = Command("serve").args<serve_args>();
constexpr Command serve_with_file = Command("serve").args<serve_args>().config_files(&port_from_file);
static_assert(cmdline::is_sound<serve>());

std::string serve_outcome(const Command& command, const std::vector<std::string_view>& words, const Env& env = {}) {
    std::vector<std::string_view> argv = {"serve"};
    argv.insert(argv.end(), words.begin(), words.end());
    const auto m = cmdline::parse(command, argv, cmdline::Environment::of(env));
    return m ? "ok" : m.error().message;
}

// Whatever refuses a value (its kind or its range) and wherever it comes
// from, the message names the range declared with it.
TEST(ValueMessages, ADeclaredRangeIsWhatEveryMessageNames) {
    const std::string range = "expected an integer from 1 to 65535";
    struct Case {
        std::vector<std::string_view> words;
        Env env;
        std::string message;
    };
    const Case cases[] = {
        {{"--port", "70000"}, {}, "invalid value '70000' for '--port <PORT>': " + range},
        {{"--port", "abc"}, {}, "invalid value 'abc' for '--port <PORT>': " + range},
        {{"--port="}, {}, "invalid value '' for '--port <PORT>': " + range},
        {{"--port=-1"}, {}, "invalid value '-1' for '--port <PORT>': " + range},
        {{"--port", "0"}, {}, "invalid value '0' for '--port <PORT>': " + range},
        {{}, {{"SRV_PORT", "abc"}}, "invalid value 'abc' for '--port <PORT>' (from the environment variable SRV_PORT): " + range},
        {{}, {{"SRV_PORT", "99999999999999999999"}},
         "invalid value '99999999999999999999' for '--port <PORT>' (from the environment variable SRV_PORT): " + range},
        {{"--port", "65535"}, {}, "ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(serve_outcome(serve, c.words, c.env), c.message) << testing::PrintToString(c.words);
    // A file's value is checked alike, the message naming where it stands.
    EXPECT_EQ(serve_outcome(serve_with_file, {}), "invalid value 'abc' for 'port' (from srv.toml:2:8): " + range);
    EXPECT_EQ(serve_outcome(serve_with_file, {"--port", "8080"}), "ok");
}

// A decimal's range is named too, but for a size no double holds within the
// range: that is the kind's own account, which the range would not explain.
TEST(ValueMessages, ADecimalRangeNamesWhatTheKindCannotTell) {
    const struct {
        std::vector<std::string_view> words;
        std::string_view expected;
    } cases[] = {
        {{"--ratio", "abc"}, "a number from 0.5 to 2.5"},
        {{"--ratio", "1e400"}, "a number from 0.5 to 2.5"},
        {{"--ratio", "1e-400"}, "a number from 0.5 to 2.5"},
        {{"--ratio", "inf"}, "a number from 0.5 to 2.5"},
        {{"--timeout=-1e400"}, "a number of at least 0"},
        {{"--timeout", "1e400"}, "a decimal number of at most 1.7976931348623157e308 in size"},
        {{"--share", "1e-400"}, "0 or a decimal number of at least 5e-324 in size"},
        {{"--share=-1e-400"}, "a number from 0 to 1"},
        {{"--share", "-inf"}, "a number from 0 to 1"},
    };
    for (const auto& c : cases) {
        const std::string message = serve_outcome(serve, c.words);
        EXPECT_TRUE(message.ends_with(": expected " + std::string(c.expected))) << testing::PrintToString(c.words) << ": " << message;
    }
}

// "-inf", "-nan" where a decimal stands are that value, refused by its kind
// as "inf" and "nan" are, not an option leaving the value missing.
constexpr Arg short_i_args[] = {
    Arg::option("rate").long_name("rate").value_kind(kinds::f64),
    Arg::positional("factor").value_kind(kinds::f64),
    Arg::flag("interactive").short_name('i'),
};
constexpr Command short_i = Command("serve").args<short_i_args>();

TEST(ValueMessages, ANegativeInfinityOrNanIsAnInvalidDecimal) {
    const std::string finite = "expected a finite decimal number";
    const struct {
        const Command& command;
        std::vector<std::string_view> words;
        cmdline::ErrorKind kind;
        std::string message;  // the whole message, or empty to leave it
    } cases[] = {
        {serve, {"--rate", "-inf"}, cmdline::ErrorKind::value_validation, "invalid value '-inf' for '--rate <RATE>': " + finite},
        {serve, {"--rate", "-nan"}, cmdline::ErrorKind::value_validation, "invalid value '-nan' for '--rate <RATE>': " + finite},
        {serve, {"--rate", "-Infinity"}, cmdline::ErrorKind::value_validation, "invalid value '-Infinity' for '--rate <RATE>': " + finite},
        {serve, {"--rate", "inf"}, cmdline::ErrorKind::value_validation, "invalid value 'inf' for '--rate <RATE>': " + finite},
        {serve, {"--rate", "NaN"}, cmdline::ErrorKind::value_validation, "invalid value 'NaN' for '--rate <RATE>': " + finite},
        {serve, {"-INF"}, cmdline::ErrorKind::value_validation, "invalid value '-INF' for '[FACTOR]': " + finite},
        // Only a decimal takes the word: an integer's option still misses its value.
        {serve, {"--shift", "-inf"}, cmdline::ErrorKind::missing_value, ""},
        // Nor a word merely led like one.
        {serve, {"--rate", "-info"}, cmdline::ErrorKind::missing_value, ""},
        // Where its first letter names an option, the word is that cluster.
        {short_i, {"--rate", "-inf"}, cmdline::ErrorKind::missing_value,
         "a value is required for '--rate <RATE>' but none was supplied\n\n  tip: to pass '-inf' as the value, write '--rate=-inf'"},
        {short_i, {"--rate=-inf"}, cmdline::ErrorKind::value_validation, "invalid value '-inf' for '--rate <RATE>': " + finite},
        {short_i, {"-inf"}, cmdline::ErrorKind::unknown_argument, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> argv = {"serve"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const auto m = cmdline::parse(c.command, argv);
        ASSERT_FALSE(m) << testing::PrintToString(c.words);
        EXPECT_EQ(to_string(m.error().kind), to_string(c.kind)) << testing::PrintToString(c.words) << ": " << m.error().message;
        if (!c.message.empty()) {
            EXPECT_EQ(m.error().message, c.message) << testing::PrintToString(c.words);
        }
    }
}

TEST(ValueCheckNotes, RangesShowInHelpManualAndReference) {
    const std::string help = cmdline::render_help(build, "build", cmdline::HelpStyle{200, false});
    EXPECT_NE(help.find("[env: BUILD_JOBS] [range: 1..=64]"), std::string::npos) << help;
    EXPECT_NE(help.find("[range: -20..=19]"), std::string::npos) << help;
    EXPECT_NE(help.find("[range: 0..]"), std::string::npos) << help;
    EXPECT_NE(help.find("[range: 0.5..=2.5]"), std::string::npos) << help;
    EXPECT_NE(help.find("[default: 3] [range: ..=9]"), std::string::npos) << help;

    cmdline::ManPage page;
    page.date = "2026-01-01";
    const std::string man = cmdline::render_man_page(build, page);
    EXPECT_NE(man.find("[range: 1..=64]"), std::string::npos) << man;

    const std::string markdown = cmdline::render_markdown_reference(build, {});
    EXPECT_NE(markdown.find("Range: `1..=64`."), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("Default: `3`. Range: `..=9`."), std::string::npos) << markdown;
}

// Values that pass their checks are written back and parse to the same.
TEST(ValueCheckNotes, ValuesWithinTheirChecksRoundTrip) {
    const std::vector<std::string_view> argv = {"build", "-j", "8", "--nice=-5", "--ratio", "0.75", "-vv"};
    const auto m = cmdline::parse(build, argv);
    ASSERT_TRUE(m) << m.error().message;
    const auto words = cmdline::unparse(build, *m);
    ASSERT_TRUE(words) << words.error().message;
    EXPECT_EQ(*words, (std::vector<std::string>{"build", "--jobs=8", "--nice=-5", "--ratio=0.75", "-v", "-v"}));
}

// ---- records ---------------------------------------------------------------------

// A type of the tool's own that takes negative numbers: an offset such as
// "-3" or "+2", which must reach the option as its value.
struct Offset {
    std::int64_t lines = 0;
    bool operator==(const Offset&) const = default;
};

}  // namespace

template <>
struct cmdline::value_traits<Offset> {
    static constexpr std::string_view expected = "an offset in lines, such as -3 or +2";
    static constexpr bool negative_numbers = true;
    static cmdline::expected<Offset, std::string> parse(std::string_view text) {
        if (text.empty() || (text[0] != '-' && text[0] != '+')) return cmdline::unexpected(std::string());
        const auto n = cmdline::parse_unsigned(text.substr(1), 1000000);
        if (!n) return cmdline::unexpected(std::string());
        return Offset{text[0] == '-' ? -static_cast<std::int64_t>(*n) : static_cast<std::int64_t>(*n)};
    }
    static std::string text(const Offset& o) { return (o.lines < 0 ? "" : "+") + std::to_string(o.lines); }
};

namespace {

struct Fetch {
    static constexpr cmdline::CommandInfo info{"fetch", "Fetch packages"};
    std::uint32_t jobs = 4;
    std::optional<Offset> shift;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Fetch::jobs, cmdline::option<"jobs">().short_name('j').range(1, 64)),
                          cmdline::field(&Fetch::shift, cmdline::option<"shift">().short_name('s'))};
    }
    bool operator==(const Fetch&) const = default;
};

constexpr Command fetch = cmdline::make_command<Fetch>();

// The member's type sets the kind; the range declared with it stays.
TEST(ValueCheckRecords, AFieldKeepsItsCheckAndAnOwnTypeTakesNegativeNumbers) {
    auto read = [](std::vector<std::string_view> words) -> cmdline::expected<Fetch, cmdline::Error> {
        words.insert(words.begin(), "fetch");
        auto m = cmdline::parse(fetch, words);
        if (!m) return cmdline::unexpected(m.error());
        return cmdline::convert<Fetch>(*m);
    };
    EXPECT_EQ(read({"-j", "0"}).error().message, "invalid value '0' for '--jobs <JOBS>': expected an integer from 1 to 64");
    EXPECT_EQ(read({})->jobs, 4u);
    const auto shifted = read({"-s", "-3"});
    ASSERT_TRUE(shifted) << shifted.error().message;
    EXPECT_EQ(shifted->shift, Offset{-3});
    EXPECT_EQ(read({"--shift", "-3x"}).error().kind, cmdline::ErrorKind::missing_value);
}

}  // namespace
