// SPDX-License-Identifier: MIT
// Value kinds: every built-in kind, an enumeration and a user type in every
// shape an argument takes, through parse, the way back to words and parse
// again; the checks and wordings of the kinds; and the record shapes that
// used to lose values.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "cmdline/complete/complete.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/record/record.hpp"
#include "cmdline/unparse/args_of.hpp"
#include "cmdline/unparse/unparse.hpp"

namespace paint {

// The enumeration the tests use. Its words come from the table below, not from the enumerator
// names, so an enumerator added here needs a row there as well.
enum class Color { red, green, blue };
// The order of the rows shows outside: the error wording and the help test both expect "red,
// green, blue". The third member is optional and is the description that completion gives with the
// word, so only `red` has one to check.
inline constexpr cmdline::EnumName<Color> color_names[] = {
    {Color::red, "red", "Warm"}, {Color::green, "green"}, {Color::blue, "blue"}};

// A type of the test's own: "WxH".
struct Size {
    unsigned w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

}  // namespace paint

// This has to stand before the first use of Color as a value, because a specialization declared
// after the template was instantiated for that type makes the program ill-formed.
template <>
struct cmdline::value_traits<paint::Color> : cmdline::enum_traits<paint::color_names> {};

// Makes Size a value type of its own. `parse` and `text` have to stay inverse to each other, since
// the record sweep below writes a Size to words, reads it back and compares.
template <>
struct cmdline::value_traits<paint::Size> {
    // The fallback wording. It is shown when `parse` refuses without a reason, as for "3xq", or
    // throws something that carries no message, as for "thud".
    static constexpr std::string_view expected = "a size such as 3x4";
    static cmdline::expected<paint::Size, std::string> parse(std::string_view text) {
        // A parse that fails in the ways a tool's own code can: throwing, or
        // saying why with bytes a terminal would act on.
#if defined(__cpp_exceptions)
        if (text == "boom") throw std::runtime_error("the size parser gave up");
        // An int has no `what()`, so nothing can be quoted from it. The error test expects the
        // fallback wording here, but the exception's own text for "boom".
        if (text == "thud") throw 42;
#endif
        if (text == "ansi") return cmdline::unexpected(std::string("not \x1b[31ma size"));
        // Splits at the first 'x': for "3x4" it is at index 1, which leaves "3" for the width and
        // "4" for the height. A second 'x' would end up in the height's text.
        const auto x = text.find('x');
        if (x == std::string_view::npos) return cmdline::unexpected(std::string("a size needs an 'x' between its sides"));
        const auto w = cmdline::parse_unsigned(text.substr(0, x), 10000);
        const auto h = cmdline::parse_unsigned(text.substr(x + 1), 10000);
        // An empty reason means "no more to say", and the message then falls back to `expected`.
        // The error test checks this with "3xq", where the width reads but the height does not.
        if (!w || !h) return cmdline::unexpected(std::string());
        // The casts lose nothing, because both sides were read with a bound of 10000, which any
        // `unsigned` here can hold. The bound itself is accepted: the record sweep sends {10000,
        // 1} through.
        return paint::Size{static_cast<unsigned>(*w), static_cast<unsigned>(*h)};
    }
    // Writes the form `parse` reads, so Size{3, 4} becomes "3x4" with no spaces or leading zeros.
    static std::string text(const paint::Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
};

namespace {

using cmdline::Arg;
namespace kinds = cmdline::kinds;

// The views point into the strings of `words` and copy no text, so that vector must stay alive and
// unchanged for as long as the views, or anything that keeps them, are in use.
std::vector<std::string_view> views(const std::vector<std::string>& words) {
    return std::vector<std::string_view>(words.begin(), words.end());
}

// ---- every kind in every shape, as record fields --------------------------------

template <class T>
struct Shapes {
    static constexpr cmdline::CommandInfo info{"shapes", "One kind in every shape"};
    // A plain T pairs with `required()`, an optional with an argument that may be absent, and a
    // vector with one that repeats. The first three members are positionals and the last three are
    // options, so each shape is met in both forms.
    T one;
    std::optional<T> maybe;
    std::vector<T> many;
    T required_option;
    std::optional<T> optional_option;
    std::vector<T> option_list;
    // The order of the positionals matters, as words are dealt out in this order. `many` takes all
    // that remain, so it has to be the last of them.
    static constexpr auto fields() {
        return std::tuple{
            cmdline::field(&Shapes::one, cmdline::positional<"one">().required()),
            cmdline::field(&Shapes::maybe, cmdline::positional<"maybe">()),
            cmdline::field(&Shapes::many, cmdline::positional<"many">()),
            cmdline::field(&Shapes::required_option, cmdline::option<"required_option">().required()),
            cmdline::field(&Shapes::optional_option, cmdline::option<"optional_option">()),
            cmdline::field(&Shapes::option_list, cmdline::option<"option_list">()),
        };
    }
    // Compares member by member, which is what lets the sweep notice a single lost or changed
    // value.
    bool operator==(const Shapes&) const = default;
};

// Takes each record through args_of, parse and convert, then through args_of once more. Comparing
// the records shows that no value was lost, and comparing the words shows that writing is stable.
template <class T>
void sweep_record(const T& a, const T& b, const T& c) {
    using R = Shapes<T>;
    static constexpr cmdline::Command definition = cmdline::make_command<R>();
    // The first record fills every member, the second leaves out all that may be absent, and the
    // third mixes the two. An empty `maybe` goes only with an empty `many`: positionals fill in
    // order, so the first word of the list would otherwise come back as `maybe`.
    const R records[] = {
        R{a, b, {c, a, b}, b, c, {a, b, c}},
        R{c, std::nullopt, {}, a, std::nullopt, {}},
        R{b, a, {}, c, a, {b}},
    };
    for (const R& record : records) {
        const auto words = cmdline::args_of(record);
        // A failed ASSERT returns from this helper only, so the calls for the other types in the
        // test still run. It also guards the dereference that follows.
        ASSERT_TRUE(words) << words.error().message;
        const auto parsed = cmdline::parse(definition, views(*words));
        ASSERT_TRUE(parsed) << parsed.error().message;
        const auto back = cmdline::convert<R>(*parsed);
        ASSERT_TRUE(back) << back.error().message;
        // Compared through EXPECT_TRUE, with the words as the failure text, since they tell more
        // than the record, which has no printer of its own.
        EXPECT_TRUE(*back == record) << testing::PrintToString(*words);
        const auto again = cmdline::args_of(*back);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *words);
    }
}

TEST(Kinds, EveryKindInEveryShapeRoundTripsAsRecordFields) {
    // A value that starts with '-' could be taken for an option, and an empty one could vanish.
    // Both are used as positionals and as option values, alone and in lists.
    sweep_record<std::string>("alpha", "-dash", "");
    sweep_record<std::filesystem::path>("/tmp/a", "b c", "--odd");
    // The integer rows use both ends of each type's range, where a conversion through a narrower
    // or differently signed type would show.
    sweep_record<std::uint8_t>(0, 255, 7);
    sweep_record<std::uint16_t>(0, 65535, 7);
    sweep_record<std::uint32_t>(0, 4294967295u, 7);
    sweep_record<std::uint64_t>(0, 18446744073709551615u, 7);
    sweep_record<std::int8_t>(-128, 127, 0);
    sweep_record<std::int16_t>(-32768, 32767, -1);
    sweep_record<std::int32_t>(-2147483647 - 1, 2147483647, -5);
    // The minimum is written as a subtraction because 9223372036854775808, the literal without its
    // sign, does not fit a signed 64-bit type.
    sweep_record<std::int64_t>(-9223372036854775807 - 1, 9223372036854775807, -5);
    // 0.1 has no exact binary form, so the record only compares equal if it is written with enough
    // digits to read back as the same double.
    sweep_record<double>(0.1, -2.5e300, 3);
    sweep_record<paint::Color>(paint::Color::red, paint::Color::green, paint::Color::blue);
    sweep_record<paint::Size>({3, 4}, {0, 0}, {10000, 1});
}

// ---- every kind in every shape, as builder arguments ------------------------------

template <const cmdline::ValueKind& K>
inline constexpr Arg shape_args[] = {
    Arg::positional("one").value_kind(K).required(),
    Arg::positional("maybe").value_kind(K),
    Arg::positional("many").value_kind(K).action(cmdline::Action::append),
    Arg::option("o").long_name("o").value_kind(K).required(),
    Arg::option("p").long_name("p").value_kind(K),
    Arg::option("q").long_name("q").value_kind(K).action(cmdline::Action::append),
};

// The kind is a reference parameter of the template, so each kind gets its own argument table and
// command. Both have static storage, which is why the case tables can hold plain pointers to them.
template <const cmdline::ValueKind& K>
inline constexpr cmdline::Command shape_command = cmdline::Command("shapes").args<shape_args<K>>();

// The words for `one_of<modes>`, which takes the array itself as its template argument. The match
// is exact, so "Fast" is refused further down.
constexpr cmdline::KindWord modes[] = {{"fast"}, {"safe"}};

// Shared by the two round-trip tests. Where a kind has more than one spelling for a value, `b`
// tends to use an unusual one, such as "+255" for "255", so a writer that just copied the text
// given would be caught.
struct BuilderCase {
    const cmdline::Command* command;
    std::string_view a, b;       // accepted texts
    std::string_view canonical;  // how `b` is written back
};

TEST(Kinds, EveryKindInEveryShapeRoundTripsAsBuilderArguments) {
    // Numbers lose their sign or padding on the way back: "065535" becomes "65535", "-0" becomes
    // "0" and "+2.50e1" becomes "25". Text and paths come back byte for byte, even "b\xff", which
    // is not valid UTF-8.
    const BuilderCase cases[] = {
        {&shape_command<kinds::text>, "x", "-y", "-y"},
        {&shape_command<kinds::path>, "/a", "b\xff", "b\xff"},
        {&shape_command<kinds::boolean>, "true", "false", "false"},
        {&shape_command<kinds::u8>, "0", "+255", "255"},
        {&shape_command<kinds::u16>, "1", "065535", "65535"},
        {&shape_command<kinds::u32>, "2", "4294967295", "4294967295"},
        {&shape_command<kinds::u64>, "3", "+18446744073709551615", "18446744073709551615"},
        {&shape_command<kinds::i8>, "-128", "+127", "127"},
        {&shape_command<kinds::i16>, "-32768", "-0", "0"},
        {&shape_command<kinds::i32>, "-2147483648", "2147483647", "2147483647"},
        {&shape_command<kinds::i64>, "-9223372036854775808", "9223372036854775807", "9223372036854775807"},
        {&shape_command<kinds::f64>, "-1.5", "+2.50e1", "25"},
        {&shape_command<cmdline::one_of<modes>>, "fast", "safe", "safe"},
    };
    for (const BuilderCase& c : cases) {
        const std::string a(c.a), b(c.b);
        // Options with their values attached: a value may start with '-'.
        const std::vector<std::string> argv = {"shapes", "--o=" + a, "--p=" + b, "--q=" + a, "--q=" + b,
                                               "--",     a,          b,          a,          b,          a};
        const std::vector<std::string_view> words = views(argv);
        const auto parsed = cmdline::parse(*c.command, words);
        ASSERT_TRUE(parsed) << c.a << ": " << parsed.error().message;
        EXPECT_EQ(parsed->items("q").value().size(), 2u) << c.a;
        EXPECT_EQ(parsed->items("many").value().size(), 3u) << c.a;
        const auto written = cmdline::unparse(*c.command, *parsed);
        ASSERT_TRUE(written) << c.a << ": " << written.error().message;
        const auto reparsed = cmdline::parse(*c.command, views(*written));
        ASSERT_TRUE(reparsed) << c.a << ": " << reparsed.error().message;
        // The written words are compared with a second writing, not with `argv`, because `argv`
        // may hold other spellings: "--p=+255" is written as "--p=255".
        const auto rewritten = cmdline::unparse(*c.command, *reparsed);
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(*rewritten, *written) << c.a;
        // Looked up anywhere in the list, so this check pins the spelling of the value and not the
        // place of the option.
        const std::string p_word = "--p=" + std::string(c.canonical);
        EXPECT_NE(std::find(written->begin(), written->end(), p_word), written->end())
            << c.a << ": " << testing::PrintToString(*written);
    }
}

// ---- every kind as a global argument and an environment fallback ----------------

// A parent whose global single value and global list are given below it, and
// whose option of the same kind falls back to an environment variable.
template <const cmdline::ValueKind& K>
inline constexpr Arg parent_args[] = {
    Arg::option("g").long_name("g").value_kind(K).global().required(),
    Arg::option("r").long_name("r").value_kind(K).action(cmdline::Action::append).global(),
    Arg::option("e").long_name("e").value_kind(K).env("SHAPES_E").required(),
};
// One plain subcommand with no arguments of its own, so whatever is accepted after "child" has to
// come from the parent's global arguments. The counted commands below use it too.
inline constexpr cmdline::Command child_commands[] = {cmdline::Command("child")};

// `.template` is needed because the expression before it depends on K, and without it the compiler
// would read the '<' after `subcommands` as less-than.
template <const cmdline::ValueKind& K>
inline constexpr cmdline::Command parent_command =
    cmdline::Command("parent").args<parent_args<K>>().template subcommands<child_commands>();

TEST(Kinds, EveryKindAsAGlobalAndAnEnvironmentFallback) {
    const BuilderCase cases[] = {
        {&parent_command<kinds::text>, "x", "-y", "-y"},
        {&parent_command<kinds::path>, "/a", "b\xff", "b\xff"},
        {&parent_command<kinds::boolean>, "true", "false", "false"},
        {&parent_command<kinds::u8>, "0", "+255", "255"},
        {&parent_command<kinds::u16>, "1", "065535", "65535"},
        {&parent_command<kinds::u32>, "2", "4294967295", "4294967295"},
        {&parent_command<kinds::u64>, "3", "+18446744073709551615", "18446744073709551615"},
        {&parent_command<kinds::i8>, "-128", "+127", "127"},
        {&parent_command<kinds::i16>, "-32768", "-0", "0"},
        {&parent_command<kinds::i32>, "-2147483648", "2147483647", "2147483647"},
        {&parent_command<kinds::i64>, "-9223372036854775808", "9223372036854775807", "9223372036854775807"},
        {&parent_command<kinds::f64>, "-1.5", "+2.50e1", "25"},
        {&parent_command<cmdline::one_of<modes>>, "fast", "safe", "safe"},
    };
    for (const BuilderCase& c : cases) {
        const std::string a(c.a), b(c.b);
        // No "--e" appears in `argv`, so the required option can be met only by this variable.
        const std::map<std::string, std::string, std::less<>> env{{"SHAPES_E", b}};
        // The required "--g" is given only after "child", and "--r" once on each side of it. The
        // parse has to carry the first up to the parent and join the other two into one list.
        const std::vector<std::string> argv = {"parent", "--r=" + a, "child", "--g=" + a, "--r=" + b};
        const auto parsed = cmdline::parse(*c.command, views(argv), cmdline::Environment::of(env));
        ASSERT_TRUE(parsed) << c.a << ": " << parsed.error().message;
        // `raw` keeps the text as it was given. For `e` that is "+255" in the u8 row, while the
        // words written back hold "255".
        EXPECT_EQ(parsed->find("g")->cell.raw, c.a);
        EXPECT_EQ(parsed->items("r").value().size(), 2u) << c.a;
        EXPECT_EQ(parsed->find("e")->cell.raw, c.b) << c.a;
        EXPECT_EQ(parsed->source("e"), cmdline::ValueSource::environment) << c.a;
        // Written back, the words carry the environment's value and parse alone.
        const auto written = cmdline::unparse(*c.command, *parsed);
        ASSERT_TRUE(written) << c.a << ": " << written.error().message;
        // The last word is "child", so the one before it is the parent's last option, `e`.
        EXPECT_EQ(written->at(written->size() - 2), "--e=" + std::string(c.canonical)) << testing::PrintToString(*written);
        // Parsed with an empty environment on purpose: were SHAPES_E still set, it would fill in a
        // missing "--e" and hide the loss.
        const auto reparsed = cmdline::parse(*c.command, views(*written), cmdline::Environment::empty());
        ASSERT_TRUE(reparsed) << c.a << ": " << reparsed.error().message;
        EXPECT_EQ(*cmdline::unparse(*c.command, *reparsed), *written) << c.a;
    }
}

// Counting is for the unsigned kinds: each counts to its maximum.
template <const cmdline::ValueKind& K>
inline constexpr Arg counted_args[] = {Arg::counted_flag("c").short_name('c').value_kind(K).global()};

// The flag is global, so occurrences before and after the subcommand add to the same count.
template <const cmdline::ValueKind& K>
inline constexpr cmdline::Command counted_command =
    cmdline::Command("counted").args<counted_args<K>>().template subcommands<child_commands>();

TEST(Kinds, EveryUnsignedKindAsACountedFlag) {
    for (const cmdline::Command* command : {&counted_command<kinds::u8>, &counted_command<kinds::u16>,
                                            &counted_command<kinds::u32>, &counted_command<kinds::u64>}) {
        // "-cc" counts two on the parent and "-c" after "child" adds one, which makes the "3" read
        // below.
        const std::vector<std::string_view> argv = {"counted", "-cc", "child", "-c"};
        const auto parsed = cmdline::parse(*command, argv);
        ASSERT_TRUE(parsed) << parsed.error().message;
        EXPECT_EQ(parsed->text("c").value(), "3");
        // The count is written as separate flags, all before the subcommand, so the cluster and
        // the place of the third flag are not kept.
        EXPECT_EQ(*cmdline::unparse(*command, *parsed), (std::vector<std::string>{"counted", "-c", "-c", "-c", "child"}));
    }
}

// ---- the checks and their wordings ------------------------------------------------

TEST(Kinds, ChecksAcceptExactlyTheStrictForms) {
    // Calls the kinds directly, without a command, so a failure here points at the check itself
    // and not at the parsing around it.
    struct Case {
        const cmdline::ValueKind* kind;
        std::string_view text;
        bool accepted;
    };
    // The integer rows sit on and just past the limits. The tiny doubles do the same: the smallest
    // one is about 4.9e-324, so "3e-324" rounds up to it and is accepted, while "2e-324" lies
    // below half of it, rounds to zero and is refused, as is "1e-400".
    const Case cases[] = {
        {&kinds::i8, "-128", true},  {&kinds::i8, "-129", false},  {&kinds::i8, "128", false},
        {&kinds::i8, "+127", true},  {&kinds::i8, "--1", false},   {&kinds::i8, "-+1", false},
        {&kinds::i8, "-", false},    {&kinds::i8, "", false},      {&kinds::i8, " 1", false},
        {&kinds::i64, "-9223372036854775808", true},               {&kinds::i64, "-9223372036854775809", false},
        {&kinds::i64, "9223372036854775808", false},               {&kinds::i32, "0x10", false},
        {&kinds::i32, "1e3", false}, {&kinds::i32, "1_000", false},
        {&kinds::u8, "256", false},  {&kinds::u8, "-0", false},    {&kinds::u16, "65536", false},
        {&kinds::u32, "4294967296", false},
        {&kinds::f64, "1", true},    {&kinds::f64, "-.5", true},   {&kinds::f64, "5.", true},
        {&kinds::f64, "1e-3", true}, {&kinds::f64, "+1E+3", true}, {&kinds::f64, ".", false},
        {&kinds::f64, "e5", false},  {&kinds::f64, "1e", false},   {&kinds::f64, "inf", false},
        {&kinds::f64, "nan", false}, {&kinds::f64, "0x1p3", false}, {&kinds::f64, "1e999", false},
        {&kinds::f64, " 1", false},  {&kinds::f64, "1,5", false},  {&kinds::f64, "1e-400", false},
        {&kinds::f64, "1e-310", true}, {&kinds::f64, "3e-324", true}, {&kinds::f64, "2e-324", false},
        {&kinds::boolean, "true", true}, {&kinds::boolean, "True", false}, {&kinds::boolean, "1", false},
        {&cmdline::one_of<modes>, "fast", true}, {&cmdline::one_of<modes>, "Fast", false},
        {&cmdline::one_of<modes>, "", false},
        {&kinds::text, "caf\xc3\xa9", true}, {&kinds::path, "caf\xe9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind->accepts(c.text), c.accepted) << c.kind->label << " '" << c.text << "'";
    // The same bytes pass as a path in the table above. Text has to be UTF-8, and here a lone 0xe9
    // byte is reported as that particular fault.
    EXPECT_EQ(kinds::text.fault_of("caf\xe9"), cmdline::ValueFault::not_utf8);
}

constexpr Arg paint_args[] = {
    Arg::option("color").long_name("color").value_kind(cmdline::kind_of<paint::Color>()).help("Fill colour"),
    Arg::option("size").long_name("size").value_kind(cmdline::kind_of<paint::Size>()),
    Arg::option("level").long_name("level").value_kind(kinds::i8),
    Arg::option("scale").long_name("scale").value_kind(kinds::f64),
    Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>).default_text("safe"),
};
// Shared by the tests of errors, typed reads, help and completion, so a change to an argument's
// name, help or default can alter the exact texts they expect.
constexpr cmdline::Command paint_command = cmdline::Command("paint").args<paint_args>();
// Evaluated while compiling, so a definition that `is_sound` rejects stops the build before a test
// can run.
static_assert(cmdline::is_sound<paint_command>());

TEST(Kinds, ErrorsNameWhatTheKindExpects) {
    struct Case {
        std::vector<std::string_view> words;
        std::string_view message;
    };
    const Case cases[] = {
        {{"paint", "--color=gren"},
         "invalid value 'gren' for '--color <COLOR>': expected one of red, green, blue\n\n"
         "  tip: a similar value exists: 'green'"},
        {{"paint", "--color=purple"}, "invalid value 'purple' for '--color <COLOR>': expected one of red, green, blue"},
        {{"paint", "--size=3by4"}, "invalid value '3by4' for '--size <SIZE>': a size needs an 'x' between its sides"},
        {{"paint", "--size=3xq"}, "invalid value '3xq' for '--size <SIZE>': expected a size such as 3x4"},
#if defined(__cpp_exceptions)
        {{"paint", "--size=boom"}, "invalid value 'boom' for '--size <SIZE>': the size parser gave up"},
        {{"paint", "--size=thud"}, "invalid value 'thud' for '--size <SIZE>': expected a size such as 3x4"},
#endif
        {{"paint", "--size=ansi"}, "invalid value 'ansi' for '--size <SIZE>': not \\u{1b}[31ma size"},
        {{"paint", "--level=200"}, "invalid value '200' for '--level <LEVEL>': expected an integer from -128 to 127"},
        {{"paint", "--scale=inf"}, "invalid value 'inf' for '--scale <SCALE>': expected a finite decimal number"},
    };
    for (const Case& c : cases) {
        const auto parsed = cmdline::parse(paint_command, c.words);
        ASSERT_FALSE(parsed) << c.words[1];
        // All cases share one error kind, whether the value was refused by a range, a word list or
        // an exception, so a caller can tell a bad value without reading the message.
        EXPECT_EQ(parsed.error().kind, cmdline::ErrorKind::value_validation) << c.words[1];
        EXPECT_EQ(parsed.error().message, c.message);
    }
}

TEST(Kinds, TypedReadsGoThroughTheKind) {
    // Mixes separate and attached values. "--level=-7" is attached, which keeps the minus sign
    // from looking like the start of an option.
    const std::vector<std::string_view> words = {"paint", "--color", "blue", "--size=3x4", "--level=-7", "--scale=2.5"};
    const auto m = cmdline::parse(paint_command, words);
    ASSERT_TRUE(m) << m.error().message;
    EXPECT_EQ(m->get<paint::Color>("color").value(), paint::Color::blue);
    EXPECT_EQ(m->get<paint::Size>("size").value(), (paint::Size{3, 4}));
    EXPECT_EQ(m->get<std::int8_t>("level").value(), -7);
    EXPECT_EQ(m->get<double>("scale").value(), 2.5);
    EXPECT_EQ(m->source("mode"), cmdline::ValueSource::default_value);
    // A default is found like a given value, with its text in `raw`. Only `source` tells the two
    // apart.
    EXPECT_EQ(m->find("mode")->cell.raw, "safe");
    EXPECT_EQ(m->text("mode").value(), "safe");  // the text of any kind reads as given
    // The C++ type has to match the kind exactly. An int16_t could hold every i8 value, yet the
    // read is refused as a mismatch with the definition, not as a bad value.
    EXPECT_EQ(m->get<std::int16_t>("level").error().kind, cmdline::ErrorKind::definition_mismatch);
}

TEST(Kinds, HelpListsAnEnumerationsWordsAndCompletionOffersThem) {
    const std::string help = cmdline::render_help(paint_command, "paint");
    EXPECT_NE(help.find("Fill colour [possible values: red, green, blue]"), std::string::npos) << help;
    EXPECT_NE(help.find("[default: safe] [possible values: fast, safe]"), std::string::npos) << help;

    // The words already typed before the cursor. As "--color" still waits for its value, the empty
    // word being completed is that value, and all three colours are offered.
    const std::vector<std::string_view> before = {"--color"};
    const cmdline::Completion c = cmdline::complete(paint_command, before, "");
    EXPECT_EQ(c.hint, cmdline::ValueHint::listed);
    ASSERT_EQ(c.candidates.size(), 3u);
    EXPECT_EQ(c.candidates[0].word, "red");
    EXPECT_EQ(c.candidates[0].description, "Warm");
    // With the value attached, only the part after '=' is matched: "f" keeps "fast" and drops
    // "safe". The candidate is the bare value without "--mode=".
    const cmdline::Completion attached = cmdline::complete(paint_command, {}, "--mode=f");
    ASSERT_EQ(attached.candidates.size(), 1u);
    EXPECT_EQ(attached.candidates[0].word, "fast");
    const std::vector<std::string_view> scale = {"--scale"};
    // A number has no list of words to offer, so completion can only say what sort of value
    // belongs here.
    EXPECT_EQ(cmdline::complete(paint_command, scale, "").hint, cmdline::ValueHint::number);
}

// ---- record shapes that used to lose values ------------------------------------------

struct Sum {
    static constexpr cmdline::CommandInfo info{"sum", "Add numbers"};
    // Both members are lists of the same type, one positional and one an option, so values that
    // strayed from one to the other would show in the test.
    std::vector<std::uint32_t> numbers;
    std::vector<std::uint32_t> n;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Sum::numbers, cmdline::positional<"numbers">()),
                          cmdline::field(&Sum::n, cmdline::option<"n">())};
    }
    bool operator==(const Sum&) const = default;
};

// Has a single flag. False is written as no word at all, so a default Clean comes out as just
// "clean".
struct Clean {
    static constexpr cmdline::CommandInfo info{"clean", "Remove entries"};
    bool all = false;
    static constexpr auto fields() { return std::tuple{cmdline::field(&Clean::all, cmdline::flag<"all">())}; }
    bool operator==(const Clean&) const = default;
};

using CacheCommands = cmdline::RecordSet<Sum, Clean>;

struct Tool {
    static constexpr cmdline::CommandInfo info{"tool", "A tool"};
    // Empty means that no subcommand was given, which is different from a chosen subcommand whose
    // members all have their defaults.
    std::optional<CacheCommands::Variant> command;
    // Both policies are off so that the bare word "tool" parses to an empty `command`, as the
    // first case of the nested test needs.
    static constexpr auto fields() {
        return std::tuple{cmdline::nested(&Tool::command, "command",
                                          cmdline::NestedPolicy{.subcommand_required = false, .help_when_empty = false})};
    }
    bool operator==(const Tool&) const = default;
};

TEST(Kinds, ListsOfNumbersKeepEveryValue) {
    static constexpr cmdline::Command sum = cmdline::make_command<Sum>();
    // Each "--n" takes one value, attached or separate, so the trailing "1", "2" and "3" are left
    // for the positional list.
    const std::vector<std::string_view> words = {"sum", "--n=1", "--n", "2", "1", "2", "3"};
    const auto m = cmdline::parse(sum, words);
    ASSERT_TRUE(m) << m.error().message;
    const auto record = cmdline::convert<Sum>(*m);
    ASSERT_TRUE(record) << record.error().message;
    EXPECT_EQ(record->numbers, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(record->n, (std::vector<std::uint32_t>{1, 2}));
    const auto written = cmdline::args_of(*record);
    ASSERT_TRUE(written);
    // Options are written before positionals and with their values attached, so "--n" "2" comes
    // back as the single word "--n=2".
    EXPECT_EQ(*written, (std::vector<std::string>{"sum", "--n=1", "--n=2", "1", "2", "3"}));

    // The first number is good and the second is not, so a single bad item refuses the whole list.
    // The message names the item itself, not the list's other values.
    const std::vector<std::string_view> bad = {"sum", "1", "x"};
    const auto rejected = cmdline::parse(sum, bad);
    ASSERT_FALSE(rejected);
    EXPECT_EQ(rejected.error().message, "invalid value 'x' for '[NUMBERS]...': expected an unsigned integer from 0 to 4294967295");
}

TEST(Kinds, AnOptionalNestedSubcommandWritesBackAsWords) {
    struct Case {
        Tool record;
        std::vector<std::string> words;
    };
    // Covers no subcommand, one with a flag and one with a list. The empty `n` of Sum leaves no
    // trace in the words.
    const Case cases[] = {
        {Tool{}, {"tool"}},
        {Tool{Clean{true}}, {"tool", "clean", "--all"}},
        {Tool{Sum{{4}, {}}}, {"tool", "sum", "4"}},
    };
    static constexpr cmdline::Command tool = cmdline::make_command<Tool>();
    for (const Case& c : cases) {
        const auto words = cmdline::args_of(c.record);
        ASSERT_TRUE(words) << words.error().message;
        EXPECT_EQ(*words, c.words);
        const auto parsed = cmdline::parse(tool, views(*words));
        ASSERT_TRUE(parsed) << parsed.error().message;
        const auto back = cmdline::convert<Tool>(*parsed);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_TRUE(*back == c.record);
    }
    // Here the words are built from the parent's definition and a subcommand's record, with no
    // Tool at hand. The parent's name still comes first.
    const auto chosen = cmdline::args_choosing(tool, CacheCommands::Variant{Clean{false}});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (std::vector<std::string>{"tool", "clean"}));
}

#if defined(__cpp_exceptions)
// A tool's own check that throws refuses the value, as a parse that throws
// does: what it throws does not cross the parse.
bool fussy(std::string_view text) {
    // Unlike the size parser's case, the test does not look for this message. It expects the
    // description given with the check, "a calm tag", whether an exception or an int was thrown.
    if (text == "boom") throw std::runtime_error("the check gave up");
    if (text == "thud") throw 42;
    return true;
}
constexpr cmdline::Arg fussy_args[] = {cmdline::Arg::option("tag").long_name("tag").check(fussy, "a calm tag")};
constexpr cmdline::Command fussy_command = cmdline::Command("tool").args<fussy_args>();

TEST(Kinds, AnOwnCheckThatThrowsRefusesTheValue) {
    for (std::string_view word : {"--tag=boom", "--tag=thud"}) {
        const std::vector<std::string_view> words = {"tool", word};
        const auto parsed = cmdline::parse(fussy_command, words);
        ASSERT_FALSE(parsed) << word;
        EXPECT_EQ(parsed.error().kind, cmdline::ErrorKind::value_validation) << word;
        EXPECT_NE(parsed.error().message.find("expected a calm tag"), std::string::npos) << parsed.error().message;
    }
    // An ordinary value passes, which shows that the refusals above came from the throws and not
    // from a check that turns everything away.
    const std::vector<std::string_view> calm = {"tool", "--tag=ok"};
    EXPECT_TRUE(cmdline::parse(fussy_command, calm));
}
#endif

}  // namespace
