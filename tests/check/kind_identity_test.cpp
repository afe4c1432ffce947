// SPDX-License-Identifier: MIT
// Value kinds told apart by identity, in constant expressions as at run
// time, never by their display label; and the text getter reading a value
// of any kind as given, on a small grammar of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include "cmdline/expected.hpp"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/check.hpp"
#include "cmdline/parse.hpp"

namespace shelf {

enum class Shade { light, dark };
inline constexpr cmdline::EnumName<Shade> shade_names[] = {{Shade::light, "light"}, {Shade::dark, "dark"}};

struct Tag {
    std::string name;
};
struct Label {
    std::string name;
};

}  // namespace shelf

template <>
struct cmdline::value_traits<shelf::Shade> : cmdline::enum_traits<shelf::shade_names> {};

// Tag and Label share this code so that they differ in their C++ type alone: label, parsing and
// text are the same. T must be brace-constructible from one std::string and keep it in a member
// called name.
template <class T>
struct word_traits {
    static constexpr std::string_view expected = "a word";
    static cmdline::expected<T, std::string> parse(std::string_view text) { return T{std::string(text)}; }
    static std::string text(const T& value) { return value.name; }
};
template <>
struct cmdline::value_traits<shelf::Tag> : word_traits<shelf::Tag> {};
template <>
struct cmdline::value_traits<shelf::Label> : word_traits<shelf::Label> {};

namespace {

using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::same_kind;
namespace kinds = cmdline::kinds;

// Two arrays with equal contents, kept apart on purpose. one_of takes the array itself as its
// template argument, so folding the two into one would make the check that tells them apart fail.
constexpr cmdline::KindWord sizes[] = {{"small"}, {"large"}};
constexpr cmdline::KindWord weights[] = {{"small"}, {"large"}};

// ---- identity, in constant expressions ----------------------------------------

constexpr const cmdline::ValueKind* built_in[] = {&kinds::text, &kinds::path, &kinds::boolean, &kinds::u8,
                                                  &kinds::u16,  &kinds::u32,  &kinds::u64,     &kinds::i8,
                                                  &kinds::i16,  &kinds::i32,  &kinds::i64,     &kinds::f64};

// Compares ordered pairs, each kind with itself too: twelve kinds give 144 comparisons, of which
// the 12 with i == j must be true and the other 132 false. A same_kind that always said no would
// fail at once on i = 0, j = 0.
constexpr bool built_in_kinds_are_distinct() {
    for (std::size_t i = 0; i < std::size(built_in); ++i) {
        for (std::size_t j = 0; j < std::size(built_in); ++j) {
            if (same_kind(*built_in[i], *built_in[j]) != (i == j)) return false;
        }
    }
    return true;
}
static_assert(built_in_kinds_are_distinct());

// Enumerations and user types share a label each ("one of", "a value of its
// own type") but not an identity.
static_assert(same_kind(cmdline::one_of<sizes>, cmdline::one_of<sizes>));
static_assert(!same_kind(cmdline::one_of<sizes>, cmdline::one_of<weights>));  // the same words, another table
static_assert(!same_kind(cmdline::one_of<sizes>, cmdline::kind_of<shelf::Shade>()));
static_assert(!same_kind(cmdline::kind_of<shelf::Tag>(), cmdline::kind_of<shelf::Label>()));
static_assert(!same_kind(cmdline::kind_of<shelf::Tag>(), kinds::text));
static_assert(same_kind(cmdline::kind_of<shelf::Tag>(), cmdline::kind_of<shelf::Tag>()));

// A kind of the definer's own that borrows a built-in label is not that kind.
constexpr cmdline::ValueKind looks_like_u8{
    {cmdline::KindId::own, "looks_like_u8"}, "u8", "a small number", &cmdline::kind_detail::check_integer<std::uint8_t>,
    cmdline::ValueHint::number};
// Takes the label 'boolean' and the library's own boolean_words, so a comparison by label or by
// words would accept it as kinds::boolean; the first member, KindId::own with a name, is what
// differs.
constexpr cmdline::ValueKind looks_like_boolean{
    {cmdline::KindId::own, "looks_like_boolean"}, "boolean", "'true' or 'false'", &cmdline::kind_detail::check_word,
    cmdline::ValueHint::listed, cmdline::kind_detail::boolean_words};

static_assert(same_kind(Arg::counted_flag("v").value_kind(), kinds::u64));
// The order matters: value_kind comes first, and counted() has to leave the chosen u8 in place
// instead of going back to the u64 that counted_flag gives.
static_assert(same_kind(Arg::flag("v").value_kind(kinds::u8).counted().value_kind(), kinds::u8));
// A counted() that went by the label could take this for a plain boolean flag and replace a kind
// that was chosen on purpose.
static_assert(same_kind(Arg::flag("v").value_kind(looks_like_boolean).counted().value_kind(), looks_like_boolean));

constexpr Arg counted_u16[] = {Arg::flag("v").short_name('v').value_kind(kinds::u16).counted()};
constexpr Arg counted_look_alike[] = {Arg::flag("v").short_name('v').value_kind(looks_like_u8).counted()};
static_assert(cmdline::count_defects(Command("x").args<counted_u16>()) == 0);
static_assert(cmdline::count_defects(Command("x").args<counted_look_alike>()) == 1);

// The count asserted above shows that there is one defect; this shows which, since an unrelated
// rule broken once would give the same count of 1.
TEST(KindIdentity, ACountedFlagOfALookAlikeKindIsADefect) {
    const auto defects = cmdline::check_definition(Command("x").args<counted_look_alike>());
    ASSERT_EQ(defects.size(), 1u);
    EXPECT_EQ(defects[0].kind, cmdline::DefectKind::bad_count_kind);
}

// ---- reading results --------------------------------------------------------------

constexpr Arg shelf_args[] = {
    Arg::option("size").long_name("size").value_kind(cmdline::one_of<sizes>),
    Arg::option("shade").long_name("shade").value_kind(cmdline::kind_of<shelf::Shade>()).default_text("light"),
    Arg::option("count").long_name("count").value_kind(kinds::u8),
    Arg::option("tag").long_name("tag").value_kind(cmdline::kind_of<shelf::Tag>()),
    Arg::option("from").long_name("from").value_kind(kinds::path),
    Arg::flag("dry_run").long_name("dry-run"),
    Arg::counted_flag("verbose").short_name('v'),
    Arg::option("note").long_name("note"),
    Arg::positional("items").action(cmdline::Action::append),
};
constexpr Command shelf_command = Command("shelf").args<shelf_args>();
static_assert(cmdline::is_sound<shelf_command>());

// Puts the program name in front, so callers list only the words after it. A refused parse is
// recorded as a failure and an empty Matches returned, so the calling test goes on instead of
// reading a value that is not there.
cmdline::Matches parse_shelf(std::vector<std::string_view> words) {
    words.insert(words.begin(), "shelf");
    auto m = cmdline::parse(shelf_command, words);
    EXPECT_TRUE(m) << m.error().message;
    return m ? std::move(*m) : cmdline::Matches();
}

TEST(KindIdentity, TheTextOfAnyKindReadsAsGiven) {
    const cmdline::Matches m = parse_shelf(
        {"--size", "large", "--count", "+07", "--tag", "#x", "--from", "a/b", "--dry-run", "-vv", "one", "two"});
    struct Case {
        std::string_view id;
        std::optional<std::string_view> text;
    };
    const Case cases[] = {
        {"size", "large"},   // an enumeration's word
        {"shade", "light"},  // a default
        {"count", "+07"},    // the word, not its canonical "7"
        {"tag", "#x"},       // a user type
        {"from", "a/b"},
        {"dry_run", "true"},
        {"verbose", "2"},
        {"note", std::nullopt},
    };
    // Two layers are checked in turn. The outer result says whether the read was allowed, and must
    // hold before it is dereferenced; the inner optional is then compared, so 'note' passes the
    // first check and equals std::nullopt in the second.
    for (const Case& c : cases) {
        const auto text = m.text(c.id);
        ASSERT_TRUE(text) << c.id << ": " << text.error().message;
        EXPECT_EQ(*text, c.text) << c.id;
    }
}

TEST(KindIdentity, TypedReadsOfAnotherKindAreMismatches) {
    const cmdline::Matches m = parse_shelf({"--size", "small", "--shade", "dark", "--count", "3", "--tag", "t", "i"});
    EXPECT_EQ(m.get<shelf::Shade>("shade").value(), shelf::Shade::dark);
    EXPECT_EQ(m.get<std::uint8_t>("count").value(), 3);
    EXPECT_EQ(m.get<shelf::Tag>("tag").value()->name, "t");

    struct Case {
        std::string_view what;
        cmdline::expected<void, cmdline::Error> read;
        std::string_view message;
    };
    // Drops the value and keeps the error, so that reads of a Shade, a number and a path fit in
    // one table.
    auto result = [](const auto& r) -> cmdline::expected<void, cmdline::Error> {
        if (r) return {};
        return cmdline::unexpected(r.error());
    };
    // No word here gives 'note', yet reading it as a path is refused: the kind is judged whether
    // or not a value is there. Some messages show the same label on both sides, 'one of' or 'a
    // value of its own type', so the labels could not have told these kinds apart.
    const Case cases[] = {
        {"an enumeration read as another", result(m.get<shelf::Shade>("size")),
         "argument 'size' is defined as one of but read as one of"},
        {"an enumeration read as a number", result(m.u64("size")),
         "argument 'size' is defined as one of but read as u64"},
        {"u8 read as u32", result(m.u32("count")), "argument 'count' is defined as u8 but read as u32"},
        {"a user type read as another", result(m.get<shelf::Label>("tag")),
         "argument 'tag' is defined as a value of its own type but read as a value of its own type"},
        {"text read as a path", result(m.path("note")), "argument 'note' is defined as text but read as path"},
        {"a list read as text", result(m.text("items")), "argument 'items' is defined as list but read as text"},
        {"an id not defined", result(m.text("nosuch")), "argument 'nosuch' is not defined"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.read) << c.what;
        EXPECT_EQ(c.read.error().kind, ErrorKind::definition_mismatch) << c.what;
        EXPECT_EQ(c.read.error().message, c.message) << c.what;
    }
}

// No parse stands behind these values; each setter fixes the kind of its value instead, and text()
// writes the value out from that: the number 12 becomes '12', the flag 'true', the enumerator its
// word from shade_names.
TEST(KindIdentity, HandBuiltValuesReadAsTextToo) {
    cmdline::Matches m;
    m.set_u64("size", 12).set_flag("tls", true).set<shelf::Shade>("shade", shelf::Shade::dark);
    EXPECT_EQ(m.text("size").value(), "12");
    EXPECT_EQ(m.text("tls").value(), "true");
    EXPECT_EQ(m.text("shade").value(), "dark");
    // 12 would fit in a u32, but the value was set as u64 and the read goes by kind, not by range.
    EXPECT_EQ(m.u32("size").error().kind, ErrorKind::definition_mismatch);
}

}  // namespace
