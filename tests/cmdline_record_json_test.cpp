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
// Passed to enum_traits as a template argument, so it must be a constant with static storage. The
// same words appear in the JSON: Level::high is written as "high".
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
    // Empty means that there is no constraint; text and json then leave it out.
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
        // The first '@' is the separator, so foo@>=1.2 gives the name foo and the constraint
        // >=1.2, and a later '@' stays in the constraint.
        const std::size_t at = text.find('@');
        if (at == 0) return cmdline::unexpected(std::string("a package needs a name"));
        // A word without '@' is all name. It gives the same Package as one that ends in its sole
        // '@', since both have an empty constraint.
        if (at == std::string_view::npos) return json_test::Package{std::string(text), ""};
        return json_test::Package{std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
    }
    // The way back from parse. The '@' is written only with a constraint, so foo@ comes back as
    // foo.
    static std::string text(const json_test::Package& p) {
        return p.constraint.empty() ? p.name : p.name + "@" + p.constraint;
    }
    static cmdline::JsonObject json(const json_test::Package& p) {
        cmdline::JsonObject o;
        o.member("name", p.name);
        // Without a constraint the key is left out rather than written as null or an empty string:
        // bar gives {"name":"bar"}.
        if (!p.constraint.empty()) o.member("constraint", p.constraint);
        return o;
    }
};
template <>
struct cmdline::value_traits<json_test::Seconds> {
    static constexpr std::string_view expected = "a duration, '90s'";
    static cmdline::expected<json_test::Seconds, std::string> parse(std::string_view text) {
        // The unit is compulsory: 90s is read, 90 is refused. An empty text is refused here too,
        // so size() - 1 below cannot wrap round.
        if (!text.ends_with('s')) return cmdline::unexpected(std::string());
        const auto n = cmdline::parse_unsigned(text.substr(0, text.size() - 1), 1'000'000'000);
        if (!n) return cmdline::unexpected(std::string());
        return json_test::Seconds{*n};
    }
    static std::string text(const json_test::Seconds& s) { return std::to_string(s.count) + "s"; }
    // A number, where text gives a word: 90 seconds become 90 in the JSON and not "90s", which
    // shows which of the two functions was used.
    static std::uint64_t json(const json_test::Seconds& s) { return s.count; }
};
template <>
struct cmdline::value_traits<json_test::Tag> {
    static constexpr std::string_view expected = "a tag";
    static cmdline::expected<json_test::Tag, std::string> parse(std::string_view text) {
        return json_test::Tag{std::string(text)};
    }
    // The '#' is added here and not taken off by parse, so --tag x appears in the JSON as "#x".
    // That shows the string comes from text and not from the word typed.
    static std::string text(const json_test::Tag& t) { return "#" + t.name; }
};

namespace json_test {
// Types whose `json` returns each form a value may take: an array of mixed
// items, a literal text, an empty object, nothing, another such type, and an
// object holding an array and an object.
struct Span {
    std::int64_t from = 0;
    std::int64_t to = 0;
};
struct Label {};
struct Empty {};
struct Nothing {};
struct Wrapped {
    Package package;
};
struct Deep {
    std::string text;
};
// The traits shared by the types below. Their tests fill the record by hand, so parse is not
// exercised, and a type written through text instead of its json would show up as "x".
template <class T>
struct plain_traits {
    static constexpr std::string_view expected = "anything";
    static cmdline::expected<T, std::string> parse(std::string_view) { return T{}; }
    static std::string text(const T&) { return "x"; }
};
}  // namespace json_test

template <>
struct cmdline::value_traits<json_test::Span> : json_test::plain_traits<json_test::Span> {
    static cmdline::JsonArray json(const json_test::Span& s) {
        // Numbers, a string, a null and a boolean in one array: {-3, 7} gives
        // [-3,7,"open",null,true].
        return cmdline::JsonArray().item(s.from).item(s.to).item("open").item(std::nullopt).item(true);
    }
};
template <>
struct cmdline::value_traits<json_test::Label> : json_test::plain_traits<json_test::Label> {
    // The view refers to a string literal, which lives as long as the program, so returning it
    // leaves nothing dangling. Its inner quotes must come out escaped.
    static std::string_view json(const json_test::Label&) { return "a \"label\""; }
};
template <>
struct cmdline::value_traits<json_test::Empty> : json_test::plain_traits<json_test::Empty> {
    // An object without members still has to be written as {}, and not be dropped or turned into
    // null.
    static cmdline::JsonObject json(const json_test::Empty&) { return {}; }
};
template <>
struct cmdline::value_traits<json_test::Nothing> : json_test::plain_traits<json_test::Nothing> {
    static std::nullopt_t json(const json_test::Nothing&) { return std::nullopt; }
};
template <>
struct cmdline::value_traits<json_test::Wrapped> : json_test::plain_traits<json_test::Wrapped> {
    // Returns a type that has a json of its own, so the writer has to go on from Package to its
    // object: a package p without constraint ends as {"name":"p"}.
    static json_test::Package json(const json_test::Wrapped& w) { return w.package; }
};
template <>
struct cmdline::value_traits<json_test::Deep> : json_test::plain_traits<json_test::Deep> {
    static cmdline::JsonObject json(const json_test::Deep& d) {
        // The text serves as a key and as a value, so keys must be escaped as strings are. The
        // empty object and empty array side by side check that separators are right around empty
        // items.
        return cmdline::JsonObject()
            .member("list", cmdline::JsonArray().item(cmdline::JsonObject()).item(cmdline::JsonArray()))
            .member("inner", cmdline::JsonObject().member(d.text, d.text).member("n", -0.5))
            .member("texts", std::vector<std::string>{d.text, ""});
    }
};

namespace json_test {
namespace {

using cmdline::field, cmdline::flag, cmdline::option, cmdline::positional;

// The order of fields() is the order of the keys, and the expected lines below rely on it: rate is
// fourth, so a prefix can stop after it, and words is last, so a line ends with it.
struct Values {
    static constexpr cmdline::CommandInfo info{"values", "One field of each kind"};
    std::int8_t delta = 0;
    std::uint8_t level = 0;
    bool on = false;
    // Written as null both when it is absent and when it holds an infinity or a NaN.
    std::optional<double> rate;
    Level mode = Level::low;
    std::string text;
    std::filesystem::path file;
    std::optional<std::uint32_t> limit;
    std::vector<std::int64_t> numbers;
    std::vector<std::string> words;
    static constexpr auto fields() {
        return std::tuple{field(&Values::delta, option<"delta">().required()),
                          field(&Values::level, option<"level">().required()),
                          field(&Values::on, flag<"on">()),
                          field(&Values::rate, option<"rate">()),
                          field(&Values::mode, option<"mode">().required()),
                          field(&Values::text, option<"text">().required()),
                          field(&Values::file, option<"file">().required()),
                          field(&Values::limit, option<"limit">()),
                          field(&Values::numbers, option<"numbers">()),
                          field(&Values::words, option<"words">())};
    }
};

// A strict reader of JSON (RFC 8259), of the engine's own making in no
// part: true when `text` is exactly one JSON value, without blanks.
class JsonChecker {
public:
    // A recursive-descent reader: each method starts at at_ and moves it past what it accepts. A
    // failure ends the whole check, so at_ need not be restored. The final length test refuses
    // anything left over, such as the second object in {}{}.
    static bool valid(std::string_view text) {
        JsonChecker c(text);
        return c.value(0) && c.at_ == text.size();
    }

private:
    explicit JsonChecker(std::string_view text) : s_(text) {}

    bool value(int depth) {
        // The depth limit bounds the recursion: the outermost value has depth 0, depth 64 is still
        // read and 65 is refused. The end test makes an empty text and an unclosed bracket fail
        // before s_[at_] is read.
        if (depth > 64 || at_ >= s_.size()) return false;
        switch (s_[at_]) {
            case '{': return object(depth);
            case '[': return array(depth);
            case '"': return string();
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            // Whatever else is here must be a number; a stray letter or bracket fails in number()
            // because it finds no digit.
            default: return number();
        }
    }
    // Moves on a match alone, so callers can ignore the result where a character is optional.
    bool eat(char c) {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        // substr stops at the end of the text, so a short nul compares unequal to null and nothing
        // is read past the end.
        if (s_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    bool object(int depth) {
        // value() has already seen the brace, so the result needs no check.
        eat('{');
        if (eat('}')) return true;
        do {
            // The quote is tested before string() is called, because string() itself does not
            // insist on it. The same test refuses {"a":1,}, where a brace follows the comma.
            if (at_ >= s_.size() || s_[at_] != '"' || !string() || !eat(':') || !value(depth + 1)) return false;
        } while (eat(','));
        return eat('}');
    }
    bool array(int depth) {
        eat('[');
        if (eat(']')) return true;
        do {
            // After a comma another value must follow: in [1,] the closing bracket reaches
            // number() and fails there.
            if (!value(depth + 1)) return false;
        } while (eat(','));
        return eat(']');
    }
    std::size_t digits() {
        const std::size_t start = at_;
        while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
        return at_ - start;
    }
    bool number() {
        eat('-');
        // A leading zero stands alone: for 01 the number ends after the 0, and the 1 left over
        // fails the length test in valid().
        if (eat('0')) {
        } else if (digits() == 0) {
            return false;
        }
        // A point needs digits after it, so 1. is refused. The text .5 has already failed above
        // for want of a digit before the point.
        if (eat('.') && digits() == 0) return false;
        if (eat('e') || eat('E')) {
            // One sign at most: a minus is tried only if there was no plus.
            if (!eat('+')) eat('-');
            if (digits() == 0) return false;
        }
        return true;
    }
    // Four hexadecimal digits after "\u"; none when they are not.
    std::optional<unsigned> hex4() {
        // Checking all four characters at once lets the loop below index without further tests.
        if (at_ + 4 > s_.size()) return std::nullopt;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[at_++];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            // Each digit shifts the earlier ones by four bits: 00e9 goes 0, 0, 14 and then 14 * 16
            // + 9 = 233, which is U+00E9.
            v = v * 16 + static_cast<unsigned>(d);
        }
        return v;
    }
    // One UTF-8 sequence: the shortest form of a scalar value.
    bool utf8() {
        // Reads relative to at_, without a bounds check: b(0) relies on the caller's loop
        // condition, and the later bytes are read after the length test below.
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s_[at_ + k]); };
        const unsigned char lead = b(0);
        std::size_t n = 0;
        unsigned cp = 0;
        // The lead byte gives the length and the top bits. 0xC0 and 0xC1 are left out because they
        // could only begin overlong forms, and 0xF5 upwards because they would pass U+10FFFF.
        if (lead < 0x80) n = 1, cp = lead;
        else if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF) n = 3, cp = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07;
        else return false;
        if (at_ + n > s_.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((b(k) & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20AC, the euro
            // sign.
            cp = cp << 6 | (b(k) & 0x3F);
        }
        // The smallest code point that needs n bytes, indexed by n. It catches overlong forms that
        // the lead byte lets through: e0 80 80 decodes to 0, below 0x800.
        const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        // The last range holds the surrogates, which UTF-8 may not encode: ed a0 80 decodes to
        // 0xD800 and is refused.
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        at_ += n;
        return true;
    }
    bool string() {
        eat('"');
        while (at_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            // Control characters must be escaped in JSON. DEL, 0x7F, is not among them and passes
            // as an ordinary byte.
            if (c < 0x20) return false;
            if (c != '\\') {
                // Takes the whole sequence, so the loop next looks at the start of a character and
                // never at a continuation byte.
                if (!utf8()) return false;
                continue;
            }
            ++at_;
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            if (e == 'u') {
                const auto v = hex4();
                // A low surrogate is valid only after a high one, so one that comes first is
                // refused.
                if (!v || (*v >= 0xDC00 && *v <= 0xDFFF)) return false;
                // A high surrogate needs its low one.
                if (*v >= 0xD800 && *v <= 0xDBFF) {
                    if (!word("\\u")) return false;
                    const auto low = hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
                }
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        // The text ran out before a closing quote.
        return false;
    }

    std::string_view s_;
    // Never passes s_.size(), since each step forward is checked against the end first; substr in
    // word() would throw otherwise.
    std::size_t at_ = 0;
};

// The tests below lean on this checker, and one that accepted everything would make their checks
// worthless, so it is tried on bad texts as well as good ones.
TEST(JsonChecker, TellsValidJsonFromInvalid) {
    for (std::string_view good : {R"({})", R"([])", R"({"a":[1,-0.5,1e+300,true,null,"x"]})", R"("\u00e9\ud83d\ude00")",
                                  "\"\u00e9\"", "0", "-0", "1E-2"}) {
        EXPECT_TRUE(JsonChecker::valid(good)) << good;
    }
    for (std::string_view bad : {"", "{}{}", R"({"a":1,})", R"([1,])", R"({"a"})", R"({a:1})", "01", "1.", "-", ".5",
                                 "\"\x01\"", "\"\\x\"", "\"\xff\"", "\"\xc0\xaf\"", R"("\ud800")", "nul", "[", "\"a"}) {
        EXPECT_FALSE(JsonChecker::valid(bad)) << bad;
    }
}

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
    // Each json is the start of the expected line. The with_rate rows stop after rate, the field
    // they are about; the first two rows spell out the whole line.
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
        EXPECT_TRUE(JsonChecker::valid(json)) << json;
    }
}

TEST(RecordJson, StringsAreEscapedAndMadeUtf8) {
    struct Row {
        std::string_view text;
        std::string_view json;
    };
    // Literals such as "a\xff" "b" are split because \x takes every hexadecimal digit that
    // follows, b included. The row of controls gives its length, 7, as it contains a NUL that
    // would otherwise end it.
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
        // The string checked alone above must appear unchanged inside a record, both as a path and
        // as a list item.
        Values v;
        v.words = {std::string(row.text)};
        v.file = std::string(row.text);
        const std::string json = cmdline::to_json(v);
        EXPECT_NE(json.find("\"file\":" + out + ","), std::string::npos) << json;
        // words is the last field, so the line has to end with this list and the closing brace.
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
    static constexpr auto fields() {
        return std::tuple{field(&Leaf::title, positional<"title">().required()),
                          field(&Leaf::count, option<"count">())};
    }
};
// Belongs to both Inner and Outer, so the same record is tried as a subcommand at either level;
// having no fields, it adds nothing after its name.
struct Bare {
    static constexpr cmdline::CommandInfo info{"bare", "No fields"};
    static constexpr auto fields() { return std::tuple{}; }
};
using Inner = cmdline::RecordSet<Leaf, Bare>;

struct Branch {
    static constexpr cmdline::CommandInfo info{"branch", "A branch"};
    // Empty when branch is called on its own, which the JSON shows as "sub":null.
    std::optional<Inner::Variant> sub;
    static constexpr auto fields() {
        // subcommand_required = false goes with the std::optional: the line branch alone must
        // parse for sub to be left empty.
        return std::tuple{cmdline::nested(
            &Branch::sub, "sub", cmdline::NestedPolicy{.subcommand_required = false, .help_when_empty = false})};
    }
};
using Outer = cmdline::RecordSet<Branch, Bare>;

struct Root {
    static constexpr cmdline::CommandInfo info{"root", "The root"};
    std::string name;
    bool verbose = false;
    Outer::Variant command;
    static constexpr auto fields() {
        // Being global, name may also follow the subcommands: branch bare --name q still fills
        // Root::name, and the JSON keeps it as the first key.
        return std::tuple{field(&Root::name, option<"name">().global().required()),
                          field(&Root::verbose, flag<"verbose">()), cmdline::nested(&Root::command, "command")};
    }
};

constexpr cmdline::Command root = cmdline::make_command<Root>();
static_assert(cmdline::is_sound<root>());

TEST(RecordJson, NestedSubcommandsAreFlattenedUnderTheirNames) {
    struct Row {
        std::vector<std::string_view> words;
        std::string_view json;
    };
    // A chosen subcommand gives its name under the nested field's id, and its own fields follow in
    // the same object, so title and count stand beside name rather than inside another pair of
    // braces.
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
        // A copy, since the rows are const and the program name has to be put in front.
        std::vector<std::string_view> words = row.words;
        words.insert(words.begin(), "root");
        auto matches = cmdline::parse(root, words);
        ASSERT_TRUE(matches) << matches.error().message;
        auto record = cmdline::convert<Root>(*matches);
        ASSERT_TRUE(record) << record.error().message;
        EXPECT_EQ(cmdline::to_json(*record), row.json);
        EXPECT_TRUE(JsonChecker::valid(cmdline::to_json(*record)));
    }
}

struct Install {
    static constexpr cmdline::CommandInfo info{"install", "Install packages"};
    // A list may be empty and the two optionals absent: without --timeout and --tag their keys are
    // still written, as null.
    std::vector<Package> packages;
    std::optional<Seconds> timeout;
    std::optional<Tag> tag;
    static constexpr auto fields() {
        return std::tuple{field(&Install::packages, positional<"packages">()),
                          field(&Install::timeout, option<"timeout">()), field(&Install::tag, option<"tag">())};
    }
};

// A type with its own `json` writes what it returns (here an object and a number),
// inside lists and optionals too, escaped as every string is; one without it
// stays the string of its word.
TEST(RecordJson, TypesOfTheToolsOwnWriteThemselves) {
    // Hides the root defined above within this test. The rows here already begin with the program
    // name, so nothing is put in front of them.
    const cmdline::Command root = cmdline::make_command<Install>();
    struct Row {
        std::vector<std::string_view> words;
        std::string_view json;
    };
    // The second row puts a quote inside the name, which must be escaped within the nested object:
    // q"@1 gives "q\"" and the constraint "1".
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
        EXPECT_TRUE(JsonChecker::valid(cmdline::to_json(*record)));
    }
}

// Filled by hand and not parsed; label, empty and nothing can stay as they are, because their json
// does not look at the object.
struct Forms {
    static constexpr cmdline::CommandInfo info{"forms", "Each form a type's json returns"};
    Span span;
    Label label;
    Empty empty;
    Nothing nothing;
    Wrapped wrapped;
    std::vector<Deep> deep;
    static constexpr auto fields() {
        return std::tuple{field(&Forms::span, option<"span">()),       field(&Forms::label, option<"label">()),
                          field(&Forms::empty, option<"empty">()),     field(&Forms::nothing, option<"nothing">()),
                          field(&Forms::wrapped, option<"wrapped">()), field(&Forms::deep, option<"deep">())};
    }
};

// A type's `json` returns the one value written for it, so whatever it
// returns the line is one valid JSON object.
TEST(RecordJson, EachFormATypesJsonReturnsIsOneValue) {
    Forms f;
    f.span = {-3, 7};
    f.wrapped.package = {"p", ""};
    f.deep = {{"k\x01\xff"}};
    const std::string json = cmdline::to_json(f);
    const std::string text = "\"k\\u0001\uFFFD\"";  // the control escaped, the byte that is no UTF-8 replaced
    // text appears three times, as a key, as that key's value and as a list item, so the same
    // escaping is required in each place.
    EXPECT_EQ(json, R"({"span":[-3,7,"open",null,true],"label":"a \"label\"","empty":{},"nothing":null,)"
                    R"("wrapped":{"name":"p"},"deep":[{"list":[{},[]],"inner":{)" + text + ":" + text +
                        R"(,"n":-0.5},"texts":[)" + text + R"(,""]}]})");
    EXPECT_TRUE(JsonChecker::valid(json)) << json;
}

// Every record written, with any bytes in its texts and keys, reads as JSON.
TEST(RecordJson, EveryLineIsValidJson) {
    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        // A linear congruential step; the unsigned product wraps modulo 2^32, which is well
        // defined. The byte is taken from the top because the low bits of such a generator repeat
        // after short periods, the lowest one simply alternating.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<unsigned char>(seed >> 24);
    };
    // Any byte may come up, including NUL, quotes, backslashes and pieces of broken UTF-8.
    auto bytes = [&](std::size_t n) {
        std::string out;
        for (std::size_t k = 0; k < n; ++k) out += static_cast<char>(next());
        return out;
    };
    // The lengths follow different remainders of round, so short, long and empty strings meet in
    // changing combinations; round 0 makes most of them empty.
    for (int round = 0; round < 500; ++round) {
        Values v;
        v.text = bytes(round % 13);
        v.file = bytes(round % 7);
        v.words = {bytes(3), bytes(round % 5)};
        // Every third round has a NaN, which must become null. The others have negative fractions,
        // -0.5 in round 1 and -1/3 in round 2, which needs many digits.
        v.rate = round % 3 == 0 ? std::optional<double>(std::numeric_limits<double>::quiet_NaN()) : std::optional<double>(-1.0 / (round + 1));
        const std::string values = cmdline::to_json(v);
        EXPECT_TRUE(JsonChecker::valid(values)) << values;
        Forms f;
        // The text of a Deep is also a key, so this puts random bytes into keys too.
        f.deep = {{bytes(round % 11)}, {bytes(2)}};
        // The constraint is empty in even rounds, so the member is left out in those and written
        // in the odd ones.
        f.wrapped.package = {bytes(4), bytes(round % 2)};
        const std::string forms = cmdline::to_json(f);
        EXPECT_TRUE(JsonChecker::valid(forms)) << forms;
        Install i;
        i.packages = {{bytes(5), bytes(round % 3)}};
        i.timeout = Seconds{static_cast<std::uint64_t>(round)};
        i.tag = Tag{bytes(3)};
        const std::string install = cmdline::to_json(i);
        EXPECT_TRUE(JsonChecker::valid(install)) << install;
    }
}

TEST(RecordJson, AppendsToWhatIsThere) {
    std::string out = "parsed: ";
    // The text already in out must stay in front, so append_json may not clear it. A record
    // without fields adds {}.
    cmdline::append_json(out, Bare{});
    EXPECT_EQ(out, "parsed: {}");
}

}  // namespace
}  // namespace json_test
