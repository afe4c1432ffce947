// SPDX-License-Identifier: MIT
// A record as one line of JSON: each kind of value, strings that hold
// controls or bytes that are not UTF-8, lists, absent optionals, and nested
// subcommands flattened into one object under their chosen command's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/record/record_json.hpp"
#include "cmdline/text/numbers.hpp"

namespace json_test {
enum class Level { low, high };
inline constexpr cmdline::EnumName<Level> level_names[] = {{Level::low, "low"}, {Level::high, "high"}};
}  // namespace json_test
template <>
struct cmdline::value_traits<json_test::Level> : cmdline::enum_traits<json_test::level_names> {};

namespace json_test {
// Types of a tool's own: a package with a version constraint, written
// "name@constraint", and a duration in seconds, written "90s". Both write
// themselves as JSON; a tag does not, and stays the string of its word.
struct Package {
    std::string name;
    std::string constraint;
    bool operator==(const Package&) const = default;
};
struct Seconds {
    std::uint64_t count = 0;
    bool operator==(const Seconds&) const = default;
};
struct Tag {
    std::string name;
    bool operator==(const Tag&) const = default;
};
}  // namespace json_test

template <>
struct cmdline::value_traits<json_test::Package> {
    static constexpr std::string_view expected = "a package, 'name' or 'name@constraint'";
    static cmdline::expected<json_test::Package, std::string> parse(std::string_view text) {
        const std::size_t at = text.find('@');
        if (at == 0) return cmdline::unexpected(std::string("a package needs a name"));
        if (at == std::string_view::npos) return json_test::Package{std::string(text), ""};
        return json_test::Package{std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
    }
    static std::string text(const json_test::Package& p) {
        return p.constraint.empty() ? p.name : p.name + "@" + p.constraint;
    }
    static void json(cmdline::JsonOut& out, const json_test::Package& p) {
        out.object([&](cmdline::JsonObject& o) {
            o.member("name", p.name);
            if (!p.constraint.empty()) o.member("constraint", p.constraint);
        });
    }
};
template <>
struct cmdline::value_traits<json_test::Seconds> {
    static constexpr std::string_view expected = "a duration, '90s'";
    static cmdline::expected<json_test::Seconds, std::string> parse(std::string_view text) {
        if (!text.ends_with('s')) return cmdline::unexpected(std::string());
        const auto n = cmdline::parse_unsigned(text.substr(0, text.size() - 1), 1'000'000'000);
        if (!n) return cmdline::unexpected(std::string());
        return json_test::Seconds{*n};
    }
    static std::string text(const json_test::Seconds& s) { return std::to_string(s.count) + "s"; }
    static void json(cmdline::JsonOut& out, const json_test::Seconds& s) { out.value(s.count); }
};
template <>
struct cmdline::value_traits<json_test::Tag> {
    static constexpr std::string_view expected = "a tag";
    static cmdline::expected<json_test::Tag, std::string> parse(std::string_view text) {
        return json_test::Tag{std::string(text)};
    }
    static std::string text(const json_test::Tag& t) { return "#" + t.name; }
};

namespace json_test {
namespace {

using cmdline::field, cmdline::flag, cmdline::option, cmdline::positional;

struct Values {
    static constexpr cmdline::CommandInfo info{"values", "One field of each kind"};
    std::int8_t delta = 0;
    std::uint8_t level = 0;
    bool on = false;
    std::optional<double> rate;
    Level mode = Level::low;
    std::string text;
    std::filesystem::path file;
    std::optional<std::uint32_t> limit;
    std::vector<std::int64_t> numbers;
    std::vector<std::string> words;
    static constexpr auto fields = cmdline::fields(
        field(&Values::delta, option<"delta">().required()), field(&Values::level, option<"level">().required()),
        field(&Values::on, flag<"on">()), field(&Values::rate, option<"rate">()),
        field(&Values::mode, option<"mode">().required()),
        field(&Values::text, option<"text">().required()), field(&Values::file, option<"file">().required()),
        field(&Values::limit, option<"limit">()), field(&Values::numbers, option<"numbers">()),
        field(&Values::words, option<"words">()));
};

Values with_rate(double rate) {
    Values v;
    v.rate = rate;
    return v;
}

TEST(RecordJson, ValuesOfEachKind) {
    struct Row {
        Values record;
        std::string_view json;
    };
    const Row rows[] = {
        {{}, R"({"delta":0,"level":0,"on":false,"rate":null,"mode":"low","text":"","file":"","limit":null,)"
             R"("numbers":[],"words":[]})"},
        // Small integers are numbers, not characters; doubles in their shortest form.
        {{-128, 255, true, 2.5, Level::high, "t", "/tmp/a b", 7, {-1, 0, 9'000'000'000}, {"x", "y"}},
         R"({"delta":-128,"level":255,"on":true,"rate":2.5,"mode":"high","text":"t","file":"/tmp/a b","limit":7,)"
         R"("numbers":[-1,0,9000000000],"words":["x","y"]})"},
        {with_rate(-0.5), R"({"delta":0,"level":0,"on":false,"rate":-0.5,)"},
        {with_rate(1e300), R"({"delta":0,"level":0,"on":false,"rate":1e+300,)"},
        // A double that is not finite has no JSON number: null.
        {with_rate(std::numeric_limits<double>::infinity()), R"({"delta":0,"level":0,"on":false,"rate":null,)"},
        {with_rate(std::numeric_limits<double>::quiet_NaN()), R"({"delta":0,"level":0,"on":false,"rate":null,)"},
    };
    for (const Row& row : rows) {
        const std::string json = cmdline::to_json(row.record);
        EXPECT_TRUE(json.starts_with(row.json)) << json;
        EXPECT_TRUE(json.ends_with("}")) << json;
    }
}

TEST(RecordJson, StringsAreEscapedAndMadeUtf8) {
    struct Row {
        std::string_view text;
        std::string_view json;
    };
    const Row rows[] = {
        {"plain", R"("plain")"},
        {R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
        // Controls below U+0020 as \u00XX (no line break survives); DEL stays as it is.
        {std::string_view("\x01\t\n\r\x1f\x7f\0", 7), R"("\u0001\u0009\u000a\u000d\u001f)" "\x7f" R"(\u0000")"},
        {"\u00e9\u20ac\U0001F600", "\"\u00e9\u20ac\U0001F600\""},
        // Each piece that is not UTF-8 is one U+FFFD.
        {"a\xff" "b", "\"a\uFFFD" "b\""},
        {"\xe2\x82", "\"\uFFFD\""},           // a sequence cut short: one piece
        {"\xc0\xaf", "\"\uFFFD\uFFFD\""},     // an overlong form: two
        {"\xed\xa0\x80", "\"\uFFFD\uFFFD\uFFFD\""},  // a surrogate: three
        {"\xf4\x90\x80\x80" "z", "\"\uFFFD\uFFFD\uFFFD\uFFFD" "z\""},  // above U+10FFFF
    };
    for (const Row& row : rows) {
        std::string out;
        cmdline::append_json_string(out, row.text);
        EXPECT_EQ(out, row.json);
        Values v;
        v.words = {std::string(row.text)};
        v.file = std::string(row.text);
        const std::string json = cmdline::to_json(v);
        EXPECT_NE(json.find("\"file\":" + out + ","), std::string::npos) << json;
        EXPECT_TRUE(json.ends_with("\"words\":[" + out + "]}")) << json;
    }
}

// Subcommands two levels deep, an optional one, an alias. (Ids that a parent
// and a child share would repeat a key: tests/compile_fail/json_keys.cpp.)
struct Leaf {
    static constexpr cmdline::CommandInfo info{"leaf", "A leaf"};
    static constexpr cmdline::Alias aliases[] = {{"lf", true}};
    std::string title;
    std::optional<std::uint8_t> count;
    static constexpr auto fields =
        cmdline::fields(field(&Leaf::title, positional<"title">().required()), field(&Leaf::count, option<"count">()));
};
struct Bare {
    static constexpr cmdline::CommandInfo info{"bare", "No fields"};
    static constexpr auto fields = cmdline::fields();
};
using Inner = cmdline::RecordSet<Leaf, Bare>;

struct Branch {
    static constexpr cmdline::CommandInfo info{"branch", "A branch"};
    std::optional<Inner::Variant> sub;
    static constexpr auto fields = cmdline::fields(cmdline::nested(
        &Branch::sub, "sub", cmdline::NestedPolicy{.subcommand_required = false, .help_when_empty = false}));
};
using Outer = cmdline::RecordSet<Branch, Bare>;

struct Root {
    static constexpr cmdline::CommandInfo info{"root", "The root"};
    std::string name;
    bool verbose = false;
    Outer::Variant command;
    static constexpr auto fields = cmdline::fields(field(&Root::name, option<"name">().global().required()),
                                                   field(&Root::verbose, flag<"verbose">()),
                                                   cmdline::nested(&Root::command, "command"));
};

constexpr cmdline::Command root = cmdline::make_command<Root>();
static_assert(cmdline::count_defects(root) == 0);

TEST(RecordJson, NestedSubcommandsAreFlattenedUnderTheirNames) {
    struct Row {
        std::vector<std::string_view> words;
        std::string_view json;
    };
    const Row rows[] = {
        {{"--name", "r", "bare"}, R"({"name":"r","verbose":false,"command":"bare"})"},
        {{"--name", "r", "branch"}, R"({"name":"r","verbose":false,"command":"branch","sub":null})"},
        {{"--verbose", "branch", "bare", "--name", "q"},
         R"({"name":"q","verbose":true,"command":"branch","sub":"bare"})"},
        // Called by its alias, the command is still named by its name.
        {{"--name", "r", "branch", "lf", "leaf-name", "--count", "3"},
         R"({"name":"r","verbose":false,"command":"branch","sub":"leaf","title":"leaf-name","count":3})"},
    };
    for (const Row& row : rows) {
        std::vector<std::string_view> words = row.words;
        words.insert(words.begin(), "root");
        auto matches = cmdline::parse(root, words);
        ASSERT_TRUE(matches) << matches.error().message;
        auto record = cmdline::convert<Root>(*matches);
        ASSERT_TRUE(record) << record.error().message;
        EXPECT_EQ(cmdline::to_json(*record), row.json);
    }
}

struct Install {
    static constexpr cmdline::CommandInfo info{"install", "Install packages"};
    std::vector<Package> packages;
    std::optional<Seconds> timeout;
    std::optional<Tag> tag;
    static constexpr auto fields =
        cmdline::fields(field(&Install::packages, positional<"packages">()), field(&Install::timeout, option<"timeout">()),
                        field(&Install::tag, option<"tag">()));
};

// A type with its own `json` writes itself (here an object and a number),
// inside lists and optionals too, escaped as every string is; one without it
// stays the string of its word.
TEST(RecordJson, TypesOfTheToolsOwnWriteThemselves) {
    const cmdline::Command root = cmdline::make_command<Install>();
    struct Row {
        std::vector<std::string_view> words;
        std::string_view json;
    };
    const Row rows[] = {
        {{"install", "foo@>=1.2", "bar", "--timeout", "90s", "--tag", "x"},
         R"({"packages":[{"name":"foo","constraint":">=1.2"},{"name":"bar"}],"timeout":90,"tag":"#x"})"},
        {{"install", "q\"@1"}, R"({"packages":[{"name":"q\"","constraint":"1"}],"timeout":null,"tag":null})"},
    };
    for (const Row& row : rows) {
        const auto matches = cmdline::parse(root, row.words);
        ASSERT_TRUE(matches) << matches.error().message;
        const auto record = cmdline::convert<Install>(*matches);
        ASSERT_TRUE(record) << record.error().message;
        EXPECT_EQ(cmdline::to_json(*record), row.json);
    }
}

TEST(RecordJson, AppendsToWhatIsThere) {
    std::string out = "parsed: ";
    cmdline::append_json(out, Bare{});
    EXPECT_EQ(out, "parsed: {}");
}

}  // namespace
}  // namespace json_test
