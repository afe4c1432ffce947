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

namespace json_test {
enum class Level { low, high };
inline constexpr cmdline::EnumName<Level> level_names[] = {{Level::low, "low"}, {Level::high, "high"}};
}  // namespace json_test
template <>
struct cmdline::value_traits<json_test::Level> : cmdline::enum_traits<json_test::level_names> {};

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

TEST(RecordJson, AppendsToWhatIsThere) {
    std::string out = "parsed: ";
    cmdline::append_json(out, Bare{});
    EXPECT_EQ(out, "parsed: {}");
}

}  // namespace
}  // namespace json_test
