// SPDX-License-Identifier: MIT
// Describe a command once, as a struct, and let that one description drive
// its definition, its conversion from parse results and anything else that
// walks its fields (rendering, building a command line back).
//
//   struct Add {
//       static constexpr cmdline::CommandInfo info{"add", "Add a note"};
//       std::string text;
//       std::optional<std::uint32_t> priority;
//       bool pinned = false;
//       static constexpr auto fields() {
//           return std::tuple{
//               cmdline::field(&Add::text, cmdline::positional<"text">().required()),
//               cmdline::field(&Add::priority, cmdline::option<"priority">().short_name('p')),
//               cmdline::field(&Add::pinned, cmdline::flag<"pinned">()),
//           };
//       }
//       bool operator==(const Add&) const = default;
//   };
//
// A field names its member and the argument that fills it. The argument's
// value kind and list action come from the member's type, so they cannot
// disagree with the record; a member's initialiser is its argument's default
// (see "defaults from member initialisers" below), and an argument is
// required only where the field says `.required()`, for options as for
// positionals. A std::string member is the exception for the kind: it holds
// the text of a value of whatever kind its argument names, as given, so
// `.value_kind(cmdline::kinds::path)` reads file names (completion offers
// files) and keeps the record constant where a std::filesystem::path would
// not; a member that cannot hold its argument (a flag into anything but a
// bool, a bool filled from a value, an optional with a default) does not
// compile. Long names default to the kebab-case form of the id. A record may
// add `static constexpr cmdline::Alias aliases[]`.
//
// A closed set of records becomes the subcommands of a command with
// `RecordSet<A, B, ...>`: the variant of its records, its constant command
// table and the conversion of a parent's results into the chosen record.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include "cmdline/expected.hpp"
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cmdline/definition/check.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/value_traits.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/record/exact_double.hpp"

namespace cmdline {

// ---- texts known at compile time ----------------------------------------------

// A string usable as a template argument; its characters live in static
// storage once instantiated, so views of them never dangle.
template <std::size_t N>
struct FixedString {
    char chars[N]{};
    constexpr FixedString(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <FixedString Text>
inline constexpr FixedString<sizeof(Text.chars)> static_text = Text;

template <FixedString Text>
constexpr FixedString<sizeof(Text.chars)> kebab_of() {
    FixedString<sizeof(Text.chars)> out = Text;
    for (char& c : out.chars) {
        if (c == '_') c = '-';
    }
    return out;
}

// "session_id" -> "session-id", in static storage.
template <FixedString Id>
inline constexpr auto kebab_text = kebab_of<Id>();

// An argument whose shape (positional, flag, option) is part of its type, so
// that a field can check at compile time that its member fits it. It is
// built by the same setters as an Arg (ArgBuilder), which keep the shape.
template <ArgForm K>
class ArgOf : public ArgBuilder<ArgOf<K>> {
public:
    constexpr ArgOf(const Arg& arg) : ArgBuilder<ArgOf<K>>(arg.facts(), arg.relations()) {}
    constexpr operator Arg() const { return Arg(this->facts(), this->relations()); }
};

using PositionalArg = ArgOf<ArgForm::positional>;
using FlagArg = ArgOf<ArgForm::flag>;
using OptionArg = ArgOf<ArgForm::option>;

// Arguments whose long name is the kebab-case form of their id.
template <FixedString Id>
constexpr PositionalArg positional() {
    return Arg::positional(static_text<Id>.view());
}
template <FixedString Id>
constexpr FlagArg flag() {
    return Arg::flag(static_text<Id>.view()).long_name(kebab_text<Id>.view());
}
template <FixedString Id>
constexpr OptionArg option() {
    return Arg::option(static_text<Id>.view()).long_name(kebab_text<Id>.view());
}

// ---- per member type ---------------------------------------------------------------

// How a member's type maps onto an argument: a value, an optional value, or a
// list of values.
template <class T>
struct field_shape {
    static constexpr bool supported = SupportedValue<T>;
    static constexpr bool optional = false;
    static constexpr bool list = false;
    using value_type = T;
};
template <class T>
struct field_shape<std::optional<T>> : field_shape<T> {
    static constexpr bool supported = SupportedValue<T>;
    static constexpr bool optional = true;
    static constexpr bool list = false;
    using value_type = T;
};
template <class T, class A>
struct field_shape<std::vector<T, A>> {
    static constexpr bool supported = SupportedValue<T>;
    static constexpr bool optional = false;
    static constexpr bool list = true;
    using value_type = T;
};

template <class T>
concept FieldType = field_shape<std::remove_cvref_t<T>>::supported;

namespace record_detail {
// Not usable in a constant expression: reached while a record's argument
// table is built, it stops the build with its name as the message.
inline void error_an_optional_field_cannot_have_a_default_it_would_never_be_absent() {}

template <class R>
constexpr bool build_record() {
    R record{};
    static_cast<void>(record);
    return true;
}

// A record that can be built at compile time, so its initialisers can be read.
// (Not one holding a std::filesystem::path, for one.)
template <class R>
concept constant_record = requires { typename std::bool_constant<build_record<R>()>; };
}  // namespace record_detail

// ---- fields ----------------------------------------------------------------------

struct CommandInfo {
    std::string_view name;
    std::string_view about;
    bool hidden = false;
    // Non-empty: a record with fields gets an argument group of every
    // argument id under this name. It constrains nothing; it names the
    // record's arguments as one set.
    std::string_view group = {};
    std::string_view long_about = {};
    // Every list of the record takes all later words once it has started
    // (see Arg::trailing), rather than collecting values among options.
    bool trailing_lists = false;
    // A single-value argument given again keeps its last value (Command::args_override_self).
    bool args_override_self = false;
};


// A field filled from one argument.
template <class R, class T>
struct ArgField {
    T R::*member;
    Arg arg;
    constexpr std::string_view name() const { return arg.id(); }
};

// What a command holding nested subcommands does with no subcommand chosen.
struct NestedPolicy {
    bool subcommand_required = true;  // words but no subcommand is an error
    bool help_when_empty = true;      // nothing after the command's name answers with its help
    // The settings of Command of the same names.
    bool args_conflicts_with_subcommands = false;
    bool subcommand_negates_reqs = false;
    bool subcommand_precedence_over_arg = false;
};

// A field holding the chosen subcommand: a RecordSet's variant, or a type
// built from one (`T{variant}`, with `T::Variant`); either in a std::optional
// when the subcommand may be left out.
template <class R, class T>
struct NestedField {
    using record_type = R;
    using member_type = T;
    T R::*member;
    std::string_view field_name;
    NestedPolicy policy;
    constexpr std::string_view name() const { return field_name; }
};

// A field filled from an argument of shape K.
template <class R, class T, ArgForm K>
constexpr ArgField<R, T> field(T R::*member, ArgOf<K> of) {
    using Shape = field_shape<std::remove_cvref_t<T>>;
    static_assert(Shape::supported,
                  "a field's member type has no cmdline::value_traits (nor is it an optional or vector of one)");
    using Value = typename Shape::value_type;
    // A flag filling an unsigned integer counts how many times it was given.
    constexpr bool counted = K == ArgForm::flag && std::is_integral_v<std::remove_cvref_t<T>> &&
                             std::is_unsigned_v<std::remove_cvref_t<T>> && !std::is_same_v<std::remove_cvref_t<T>, bool>;
    if constexpr (K == ArgForm::flag) {
        static_assert(std::is_same_v<std::remove_cvref_t<T>, bool> || counted,
                      "a flag fills a bool member, or an unsigned integer that counts it: it has no value to hold "
                      "in another type");
    } else {
        static_assert(!std::is_same_v<std::remove_cvref_t<T>, bool>,
                      "a bool member is filled by a flag, not by an option or positional");
    }
    Arg arg = of;
    if constexpr (!std::is_same_v<Value, std::string>) arg = arg.value_kind(kind_of<Value>());
    if constexpr (counted) arg = arg.counted();
    if constexpr (Shape::list) {
        arg = arg.action(Action::append);
        if constexpr (requires { CommandInfo(R::info); }) {
            if (CommandInfo(R::info).trailing_lists) arg = arg.trailing();
        }
    }
    if constexpr (Shape::optional) {
        if (arg.has_default()) record_detail::error_an_optional_field_cannot_have_a_default_it_would_never_be_absent();
    }
    return ArgField<R, T>{member, arg};
}

template <class R, class T>
constexpr NestedField<R, T> nested(T R::*member, std::string_view name, NestedPolicy policy = {}) {
    return NestedField<R, T>{member, name, policy};
}

template <class F> struct is_arg_field : std::false_type {};
template <class R, class T> struct is_arg_field<ArgField<R, T>> : std::true_type {};
template <class F> struct is_nested_field : std::false_type {};
template <class R, class T> struct is_nested_field<NestedField<R, T>> : std::true_type {};

// ---- records -----------------------------------------------------------------------

// A record: its command's info and its fields, in order, from a function
// (`static constexpr auto fields() { return std::tuple{...}; }`), which may
// name the record's members and anything declared after it.
template <class R>
concept Record = requires {
    { R::info } -> std::convertible_to<CommandInfo>;
    R::fields();
};

template <Record R>
inline constexpr CommandInfo info_of = R::info;

template <class... F>
constexpr bool only_fields(const std::tuple<F...>*) {
    return ((is_arg_field<F>::value || is_nested_field<F>::value) && ...);
}

// The record's fields as one constant tuple; every walk of a record's
// fields reads this.
template <Record R>
inline constexpr auto fields_of = [] {
    constexpr auto fields = R::fields();
    static_assert(only_fields(static_cast<const std::remove_cvref_t<decltype(fields)>*>(nullptr)),
                  "a record's fields() returns a std::tuple of cmdline::field(...) and cmdline::nested(...)");
    return fields;
}();

template <Record R>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(fields_of<R>)>>;

template <Record R>
constexpr std::size_t count_arg_fields() {
    return std::apply(
        [](const auto&... f) {
            return (std::size_t{0} + ... + (is_arg_field<std::remove_cvref_t<decltype(f)>>::value ? 1 : 0));
        },
        fields_of<R>);
}

// ---- defaults from member initialisers ----------------------------------------------
//
// A value member's initial value, read by building the record at compile
// time, is its argument's default, zero included: `std::uint32_t limit = 0;`
// shows `[default: 0]`, `double ratio = 0.5;` `[default: 0.5]` (the shortest
// text that reads back as exactly that double). A default text given beside it
// must read as the same value, or the record does not compile; it is then
// shown as written. A field stated `.required()` takes no default. A text
// member left empty states no initial value: it shows no default, is empty
// when its argument is absent, and a default text may give it one.
//
// An initialiser the parse could only overwrite does not compile: a flag's
// bool initialised true, a counted flag's integer other than 0, an optional
// holding a value, a list with items.
//
// A record that cannot be built at compile time (one holding a
// std::filesystem::path, or any std::string under libstdc++ 12 with clang),
// or a value whose text cannot be computed there (a type of the tool's own),
// has its initial value's text read when the program runs, once, by
// building the record: the same default on every compiler. Only what needs
// the compiler is left out there: a default text given beside it is shown as
// written, unchecked, and the initialisers above are not refused.
// Either way a member whose argument is absent keeps its initial value.

namespace record_detail {

template <Record R, std::size_t I>
inline constexpr auto field_at = std::get<I>(fields_of<R>);

template <Record R, std::size_t I>
using member_type = std::remove_cvref_t<decltype(std::declval<R&>().*(field_at<R, I>.member))>;

template <Record R, std::size_t I>
constexpr member_type<R, I> initial_value() {
    R record{};
    return record.*(field_at<R, I>.member);
}

template <Record R, std::size_t I>
constexpr std::string initial_string() {
    return std::string(value_traits<member_type<R, I>>::text(initial_value<R, I>()));
}

// The initial value's text made without a std::string, which some standard
// libraries cannot build at compile time (libstdc++ 12 under clang): an
// integer's decimal digits, a double's shortest exact text, or an
// enumeration's word.
struct ShortText {
    char chars[48]{};
    std::size_t size = 0;
    bool known = false;
};

// Whether a word reads as `value`: through an enumeration's table where it
// has one, which is constant in every standard (a parse's result is not in
// C++20, see cmdline/expected.hpp), else through its traits' parse.
template <class M>
constexpr bool word_reads_as(std::string_view word, const M& value) {
    if constexpr (requires { value_traits<M>::find(word); }) {
        const auto* entry = value_traits<M>::find(word);
        return entry != nullptr && entry->value == value;
    } else {
        const auto parsed = value_traits<M>::parse(word);
        return parsed && *parsed == value;
    }
}

template <Record R, std::size_t I>
constexpr ShortText initial_short_text() {
    using M = member_type<R, I>;
    ShortText out;
    const M value = initial_value<R, I>();
    if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
        using U = std::make_unsigned_t<M>;
        bool negative = false;
        if constexpr (std::is_signed_v<M>) negative = value < 0;
        U magnitude = negative ? static_cast<U>(U{0} - static_cast<U>(value)) : static_cast<U>(value);
        char reversed[24]{};
        std::size_t n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) out.chars[out.size++] = '-';
        while (n > 0) out.chars[out.size++] = reversed[--n];
        out.known = true;
    } else if constexpr (std::is_same_v<M, double>) {
        const exact_double::Text text = exact_double::shortest_text(value);
        for (char c : text.view()) out.chars[out.size++] = c;
        out.known = text.size != 0;
    } else if constexpr (requires { value_traits<M>::words; }) {
        for (const KindWord& w : value_traits<M>::words) {
            if (!word_reads_as<M>(w.word, value) || w.word.size() > sizeof out.chars) continue;
            for (char c : w.word) out.chars[out.size++] = c;
            out.known = true;
            break;
        }
    }
    return out;
}

template <class R, std::size_t I>
concept constant_short_text =
    requires { typename std::bool_constant<initial_short_text<R, I>().known>; } && initial_short_text<R, I>().known;

// The initial value's text can be computed at compile time.
template <class R, std::size_t I>
concept constant_initial_text =
    constant_short_text<R, I> ||
    requires { typename std::bool_constant<(initial_string<R, I>().size(), true)>; };

template <Record R, std::size_t I>
inline constexpr auto initial_text = [] {
    if constexpr (constant_short_text<R, I>) {
        constexpr ShortText text = initial_short_text<R, I>();
        std::array<char, text.size> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = text.chars[i];
        return out;
    } else {
        std::array<char, initial_string<R, I>().size()> out{};
        const std::string text = initial_string<R, I>();
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = text[i];
        return out;
    }
}();

// Whether a default text reads as the member's initial value. A double is
// compared exactly, as from_chars would read the text; any other type
// through its traits' parse.
template <Record R, std::size_t I>
constexpr bool default_agrees(std::string_view text) {
    using M = member_type<R, I>;
    if constexpr (std::is_same_v<M, double>) {
        return exact_double::reads_as(text, initial_value<R, I>());
    } else if constexpr (std::is_same_v<M, std::string>) {
        return initial_value<R, I>() == text;
    } else if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
        using limits = std::numeric_limits<M>;
        if constexpr (std::is_signed_v<M>) {
            const auto parsed = parse_signed(text, limits::min(), limits::max());
            return parsed && *parsed == initial_value<R, I>();
        } else {
            const auto parsed = parse_unsigned(text, limits::max());
            return parsed && *parsed == initial_value<R, I>();
        }
    } else {
        return word_reads_as<M>(text, initial_value<R, I>());
    }
}
// The agreement can be told at compile time (not for a type whose parse
// cannot run there, nor for a text under a standard library whose
// std::string cannot).
template <class R, std::size_t I>
concept constant_agreement =
    std::equality_comparable<member_type<R, I>> &&
    requires { typename std::bool_constant<default_agrees<R, I>(field_at<R, I>.arg.default_text())>; };

// A text member left empty states no initial value: it shows no default of
// its own, and a default text may give it one.
template <class R, std::size_t I>
constexpr bool is_empty_text() {
    if constexpr (std::is_same_v<member_type<R, I>, std::string>) return initial_value<R, I>().empty();
    else return false;
}
template <class R, std::size_t I>
concept constant_empty_text = requires { typename std::bool_constant<is_empty_text<R, I>()>; } && is_empty_text<R, I>();

template <Record R, std::size_t I>
constexpr bool initially_true() {
    return initial_value<R, I>();
}

template <Record R, std::size_t I>
constexpr bool initially_zero() {
    return initial_value<R, I>() == 0;
}

template <Record R, std::size_t I>
constexpr bool initially_absent() {
    return !initial_value<R, I>().has_value();
}

template <Record R, std::size_t I>
constexpr bool initially_empty() {
    return initial_value<R, I>().empty();
}

template <class R, std::size_t I>
concept constant_initial_absence = requires { typename std::bool_constant<initially_absent<R, I>()>; };
template <class R, std::size_t I>
concept constant_initial_empty = requires { typename std::bool_constant<initially_empty<R, I>()>; };

// Whether field I takes its default from its member's initialiser: a value
// neither required nor given a default text, or a negatable flag.
template <Record R, std::size_t I>
constexpr bool default_from_initialiser() {
    using M = member_type<R, I>;
    using Shape = field_shape<M>;
    constexpr const Arg& stated = field_at<R, I>.arg;
    if constexpr (stated.form() == ArgForm::flag) return std::is_same_v<M, bool> && stated.is_negatable();
    else return !Shape::optional && !Shape::list && !stated.is_required() && !stated.has_default();
}

// The initial value's text read when the program runs, once, by building
// the record: for a record the compiler cannot build. Empty for none (an
// empty text member, a negatable flag initialised false).
template <Record R, std::size_t I>
std::string_view initial_text_at_run_time() {
    static const std::string text = [] {
        using M = member_type<R, I>;
        const R record{};
        const M& value = record.*(field_at<R, I>.member);
        if constexpr (std::is_same_v<M, bool>) return std::string(value ? "true" : "");
        else if constexpr (std::is_same_v<M, std::string>) return value;
        else return std::string(value_traits<M>::text(value));
    }();
    return text;
}

// The argument of field I with its member's initial value as its default.
// Every member whose initial value the compiler can read is checked here,
// so an initialiser the parse would silently overwrite does not compile.
template <Record R, std::size_t I>
constexpr Arg with_initial_default(Arg arg) {
    using F = std::remove_cvref_t<decltype(field_at<R, I>)>;
    if constexpr (is_arg_field<F>::value && !constant_record<R>) {
        // The record cannot be built at compile time (a std::filesystem::path
        // member; any std::string under libstdc++ 12 with clang): its
        // initialisers are read when the program runs, so that help, the
        // manual and each value's origin are the same on every compiler.
        if constexpr (default_from_initialiser<R, I>()) return arg.default_at_run_time(&initial_text_at_run_time<R, I>);
    }
    if constexpr (is_arg_field<F>::value && constant_record<R>) {
        using M = member_type<R, I>;
        using Shape = field_shape<M>;
        constexpr const Arg& stated = field_at<R, I>.arg;
        if constexpr (stated.form() == ArgForm::flag) {
            if constexpr (std::is_same_v<M, bool> && stated.is_negatable()) {
                // `--no-x` clears it: on by default when initialised true.
                if constexpr (initially_true<R, I>()) return arg.default_text("true");
            } else if constexpr (std::is_same_v<M, bool>) {
                static_assert(!initially_true<R, I>(),
                              "a flag's bool member is initialised true: a flag given on the command line can only "
                              "set it, so it could never be false; declare it false, or make it negatable (.negatable(): --no-NAME clears it)");
            } else if constexpr (std::is_integral_v<M>) {
                static_assert(initially_zero<R, I>(),
                              "a counted flag's member is initialised other than 0: the count of times it was given "
                              "replaces it");
            }
        } else if constexpr (Shape::optional) {
            if constexpr (constant_initial_absence<R, I>) {
                static_assert(initially_absent<R, I>(),
                              "an optional member is initialised with a value: it could never be absent, and help "
                              "would not show the value; make the member its value type, whose initialiser is the "
                              "default");
            }
        } else if constexpr (Shape::list) {
            if constexpr (constant_initial_empty<R, I>) {
                static_assert(initially_empty<R, I>(),
                              "a list member is initialised with items: the parse replaces them with the values "
                              "given, none when its argument is absent");
            }
        } else if constexpr (stated.is_required()) {
            // Stated required: the initial value never applies, so it shows no default.
        } else if constexpr (stated.has_default()) {
            if constexpr (!constant_empty_text<R, I> && constant_agreement<R, I>) {
                static_assert(default_agrees<R, I>(stated.default_text()),
                              "a default text disagrees with the member's initialiser: the initialiser is the "
                              "default; drop the default text or make the two agree");
            }
        } else {
            if constexpr (std::is_same_v<M, double>) {
                static_assert(exact_double::is_finite(initial_value<R, I>()),
                              "a double member is initialised to an infinity or NaN: no text reads as it, so it "
                              "cannot be shown as the default; initialise it to a finite value, or make it required");
            }
            if constexpr (constant_initial_text<R, I>) {
                const auto& text = initial_text<R, I>;
                if (text.size() > 0) return arg.default_text(std::string_view(text.data(), text.size()));
            } else {
                // A text the compiler cannot make (a type of the tool's own,
                // or a std::string one under a library that cannot build it
                // at compile time) is made when the program runs.
                return arg.default_at_run_time(&initial_text_at_run_time<R, I>);
            }
        }
    }
    return arg;
}

}  // namespace record_detail

// The record's arguments, in field order, as constant data. A value member's
// initial value is its argument's default (`std::uint32_t level = 0;` shows
// `[default: 0]` and is 0 when --level is absent); a default text given as
// well must read as the same value. An argument is required only when its
// field says `.required()`.
template <Record R>
constexpr auto make_arg_table() {
    std::array<Arg, count_arg_fields<R>()> out{};
    std::size_t i = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        [[maybe_unused]] auto add = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
            if constexpr (is_arg_field<std::remove_cvref_t<decltype(record_detail::field_at<R, J>)>>::value)
                out[i++] = record_detail::with_initial_default<R, J>(record_detail::field_at<R, J>.arg);
        };
        (add(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<field_count<R>>{});
    return out;
}

template <Record R>
inline constexpr auto arg_table = make_arg_table<R>();

template <Record R>
constexpr auto make_id_table() {
    std::array<std::string_view, arg_table<R>.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = arg_table<R>[i].id();
    return out;
}

template <Record R>
inline constexpr auto id_table = make_id_table<R>();

// Ids as a constant table, in static storage.
template <FixedString... Ids>
inline constexpr std::string_view id_list[] = {static_text<Ids>.view()...};

// Groups a record declares over its own argument ids:
//   static constexpr cmdline::ArgGroup groups[] = {
//       cmdline::at_least_one<"keep_daily", "keep_weekly">("keep")};
template <FixedString... Ids>
constexpr ArgGroup at_least_one(std::string_view name) { return at_least_one_of(name, id_list<Ids...>); }
template <FixedString... Ids>
constexpr ArgGroup exactly_one(std::string_view name) { return exactly_one_of(name, id_list<Ids...>); }
template <FixedString... Ids>
constexpr ArgGroup at_most_one(std::string_view name) { return at_most_one_of(name, id_list<Ids...>); }

template <Record R>
constexpr bool has_named_group() {
    return !info_of<R>.group.empty() && field_count<R> > 0;
}

template <Record R>
constexpr std::size_t declared_group_count() {
    if constexpr (requires { std::size(R::groups); }) return std::size(R::groups);
    else return 0;
}

// The record's groups: the one its info names (every argument), then those it declares.
template <Record R>
constexpr auto make_group_table() {
    std::array<ArgGroup, (has_named_group<R>() ? 1 : 0) + declared_group_count<R>()> out{};
    std::size_t i = 0;
    if constexpr (has_named_group<R>()) out[i++] = ArgGroup{info_of<R>.group, id_table<R>, true, false};
    if constexpr (declared_group_count<R>() > 0) {
        for (const ArgGroup& g : R::groups) out[i++] = g;
    }
    return out;
}

template <Record R>
inline constexpr auto group_table = make_group_table<R>();

// ---- sets of records as subcommands ------------------------------------------------

template <class T> struct is_variant : std::false_type {};
template <class... Ts> struct is_variant<std::variant<Ts...>> : std::true_type {};

// The variant a nested field holds.
template <class T>
struct nested_variant {
    using type = typename T::Variant;
};
template <class... Ts>
struct nested_variant<std::variant<Ts...>> {
    using type = std::variant<Ts...>;
};
// An optional subcommand: absent when none was chosen.
template <class T>
struct nested_variant<std::optional<T>> : nested_variant<T> {};

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};

// The variant a (present) nested field's value holds: the value itself, or
// the variant a record set is.
template <class T>
constexpr const auto& chosen_variant(const T& nested) {
    if constexpr (is_variant<T>::value) return nested;
    else return nested.variant();
}
template <class T> struct optional_value { using type = T; };
template <class T> struct optional_value<std::optional<T>> { using type = T; };

template <class Variant>
using CommandTable = std::array<Command, std::variant_size_v<Variant>>;

template <class Variant>
constexpr CommandTable<Variant> make_command_table();

// The commands of a closed set of records, in variant order, as constant data.
template <class Variant>
inline constexpr CommandTable<Variant> command_table = make_command_table<Variant>();

// The command a record describes, named after it.
template <Record R>
constexpr Command make_command() {
    constexpr CommandInfo info = info_of<R>;
    Command command = Command(info.name)
                          .about(info.about)
                          .long_about(info.long_about)
                          .hidden(info.hidden)
                          .args_override_self(info.args_override_self);
    command = command.args<arg_table<R>>();
    if constexpr (requires { R::aliases; }) command = command.aliases<R::aliases>();
    if constexpr (group_table<R>.size() > 0) command = command.groups<group_table<R>>();
    std::apply(
        [&](const auto&... f) {
            [[maybe_unused]] auto nest = [&](const auto& one) {
                using F = std::remove_cvref_t<decltype(one)>;
                if constexpr (is_nested_field<F>::value) {
                    using T = std::remove_cvref_t<decltype(std::declval<R&>().*(one.member))>;
                    command = command.subcommands<command_table<typename nested_variant<T>::type>>()
                                  .subcommand_required(one.policy.subcommand_required)
                                  .help_when_empty(one.policy.help_when_empty)
                                  .args_conflicts_with_subcommands(one.policy.args_conflicts_with_subcommands)
                                  .subcommand_negates_reqs(one.policy.subcommand_negates_reqs)
                                  .subcommand_precedence_over_arg(one.policy.subcommand_precedence_over_arg);
                }
            };
            (nest(f), ...);
        },
        fields_of<R>);
    return command;
}

// A record whose definition the engine's check finds sound; checked where the
// table is built, so a defect in a record fails the build with the defect's
// name and subject in the compiler's first error.
template <Record R>
inline constexpr Command record_command = make_command<R>();
template <Record R>
inline constexpr bool record_is_sound = is_sound<record_command<R>>();

template <class Variant>
constexpr CommandTable<Variant> make_command_table() {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        static_assert((record_is_sound<std::variant_alternative_t<I, Variant>> && ...),
                      "a command record's definition has a defect: the first error names it");
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return CommandTable<Variant>{make_command<std::variant_alternative_t<I, Variant>>()...};
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// ---- conversion --------------------------------------------------------------------

namespace record_detail {

inline Error missing_field(std::string_view id) {
    Error e;
    e.kind = ErrorKind::missing_required_argument;
    e.argument = id;
    return make_error(std::move(e));
}

inline Error mismatch(std::string_view id, std::string_view what) {
    Error e;
    e.kind = ErrorKind::definition_mismatch;
    e.argument = id;
    e.expected = what;
    return make_error(std::move(e));
}

// Reads one field. Results parsed against the record's own definition hold
// the argument at the field's position; results built by hand are looked up
// by id, and an entry of another type is a mismatch.
inline Error unreadable(std::string_view id) {
    return mismatch(id, "holds a text that is not a value of its kind");
}

// A value is read with its type's kind, or for a text member with the kind
// its argument names (the path kind, say). The field's facts come as values
// in registers: a reference to the field would keep the record's whole
// constant definition in the program. One reading per field type (`Field`),
// as each is then inlined where its record is converted.
template <class Field, class T>
std::optional<Error> read(T& out, const Matches& m, std::size_t index, std::string_view id, const ValueKind* kind,
                          bool required) {
    using Shape = field_shape<std::remove_cvref_t<T>>;
    using Value = typename Shape::value_type;
    const MatchedValue* v = m.find_at(index, id);
    bool kind_fits = v && same_kind(*v->kind, kind_of<Value>());
    if constexpr (std::is_same_v<Value, std::string>)
        kind_fits = kind_fits || (v && same_kind(*v->kind, *kind));
    if (v && (!kind_fits || v->many() != Shape::list))
        return mismatch(id, "is read with another type");
    if (!v && m.is_from_definition()) return mismatch(id, "is not defined");
    if constexpr (Shape::list) {
        out.clear();
        if (v) {
            out.reserve(v->items.size());
            for (const ValueCell& item : v->items) {
                auto value = cell_value<Value>(item);
                if (!value) return unreadable(id);
                out.push_back(std::move(*value));
            }
        }
    } else if constexpr (Shape::optional) {
        if (v && v->has_value()) {
            auto value = value_as<Value>(*v);
            if (!value) return unreadable(id);
            out.emplace(std::move(*value));
        }
    } else {
        // A parse gives every argument its default; one left out without a
        // default keeps the member's initial value unless it is required.
        // Results built by hand hold no defaults: each value must be there.
        if (!v || !v->has_value()) {
            if (required || !m.is_from_definition()) return missing_field(id);
            return std::nullopt;
        }
        auto value = value_as<Value>(*v);
        if (!value) return unreadable(id);
        out = std::move(*value);
    }
    return std::nullopt;
}

}  // namespace record_detail

template <class Variant>
cmdline::expected<Variant, Error> convert_chosen(const Matches& matches);

// Calls fn(field, arg_index) for each field of R in declaration order, where
// arg_index is the field's position in the record's argument table (argument
// fields only); stops at the first call that returns false. Every walk that
// reads or writes a record's fields goes through here.
template <Record R, class Fn>
void for_each_field_until(Fn&& fn) {
    std::size_t arg_index = 0;
    std::apply(
        [&](const auto&... f) {
            [[maybe_unused]] auto one = [&](const auto& field) {
                const std::size_t index = arg_index;
                if constexpr (is_arg_field<std::remove_cvref_t<decltype(field)>>::value) ++arg_index;
                return fn(field, index);
            };
            static_cast<void>((one(f) && ...));
        },
        fields_of<R>);
}

// Calls fn(id, value) for each field of `record` in declaration order: an
// argument's id with its member, a nested field's name with its variant (or
// the optional holding it). A generic walk for printing or storing a record.
template <Record R, class Fn>
void for_each_value(const R& record, Fn&& fn) {
    for_each_field_until<R>([&](const auto& field, std::size_t) {
        fn(field.name(), record.*(field.member));
        return true;
    });
}

template <class Variant>
std::optional<Error> convert_chosen_into(Variant& out, const Matches& matches);

// Reads the fields into `record` in declaration order; the first that fails
// ends the reading and is returned. Records and the variants of their
// subcommands are filled where they stand: a record can be large, and each
// move of a variant costs a dispatch per alternative.
template <Record R>
std::optional<Error> convert_into(R& record, const Matches& m) {
    std::optional<Error> error;
    for_each_field_until<R>([&](const auto& field, std::size_t arg_index) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (is_nested_field<F>::value) {
            using T = std::remove_cvref_t<decltype(record.*(field.member))>;
            if constexpr (is_optional<T>::value) {
                if (!m.subcommand()) return true;  // none chosen: stays empty
            }
            using Held = std::conditional_t<is_optional<T>::value, typename optional_value<T>::type, T>;
            using Chosen = typename nested_variant<T>::type;
            if constexpr (is_variant<Held>::value) {
                Held* slot;
                if constexpr (is_optional<T>::value) slot = &(record.*(field.member)).emplace();
                else slot = &(record.*(field.member));
                error = convert_chosen_into(*slot, m);
                if constexpr (is_optional<T>::value) {
                    if (error) (record.*(field.member)).reset();
                }
            } else {
                Chosen chosen;
                error = convert_chosen_into(chosen, m);
                if (!error) record.*(field.member) = Held{std::move(chosen)};
            }
        } else {
            error = record_detail::read<F>(record.*(field.member), m, arg_index, field.name(), &field.arg.value_kind(),
                                        field.arg.is_required());
        }
        return !error.has_value();
    });
    return error;
}

// The record of `m`; no record comes back when a field fails.
template <Record R>
cmdline::expected<R, Error> convert(const Matches& m) {
    cmdline::expected<R, Error> out(cmdline::in_place);
    if (std::optional<Error> error = convert_into(*out, m)) out = cmdline::unexpected(std::move(*error));
    return out;
}

inline Error missing_subcommand_error() {
    Error e;
    e.kind = ErrorKind::missing_subcommand;
    return make_error(std::move(e));
}

inline Error unrecognised_subcommand_error(std::string_view name) {
    Error e;
    e.kind = ErrorKind::unrecognised_subcommand;
    e.word = name;
    return make_error(std::move(e));
}

template <class Variant>
bool is_command_name_in(std::string_view name) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((info_of<std::variant_alternative_t<I, Variant>>.name == name) || ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// Builds the record of the subcommand chosen in `matches`: the one at the
// position the parse recorded, or, for results built by hand, the one whose
// command name the results give.
template <class Variant>
std::optional<Error> convert_chosen_into(Variant& out, const Matches& matches) {
    const SubcommandMatch* chosen = matches.subcommand();
    if (!chosen) return missing_subcommand_error();
    std::optional<Error> error;
    bool found = false;
    auto build = [&]<class R>(std::type_identity<R>) {
        found = true;
        error = convert_into(out.template emplace<R>(), *chosen->matches);
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto at_index = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
            using R = std::variant_alternative_t<J, Variant>;
            if (chosen->index != J || info_of<R>.name != chosen->name) return false;
            build(std::type_identity<R>{});
            return true;
        };
        if ((at_index(std::integral_constant<std::size_t, I>{}) || ...)) return;
        auto by_name = [&]<class R>(std::type_identity<R>) {
            if (info_of<R>.name != chosen->name) return false;
            build(std::type_identity<R>{});
            return true;
        };
        (by_name(std::type_identity<std::variant_alternative_t<I, Variant>>{}) || ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    if (!found) return unrecognised_subcommand_error(chosen->name);
    return error;
}

template <class Variant>
cmdline::expected<Variant, Error> convert_chosen(const Matches& matches) {
    cmdline::expected<Variant, Error> out(cmdline::in_place);
    if (std::optional<Error> error = convert_chosen_into(*out, matches)) out = cmdline::unexpected(std::move(*error));
    return out;
}

// A closed set of records: the subcommands of a command (`commands`, in set
// order) and, as a value, the record chosen among them. It is the variant of
// its records, so std::visit, std::get and std::holds_alternative take it; a
// tool may name its set and its records:
//
//   using Commands = cmdline::RecordSet<Add, List>;
//   struct Commands : cmdline::RecordSet<Add, List> {   // or, with names of its own
//       using RecordSet::RecordSet;
//       using Add = notes::Add;                          // Commands::Add
//   };
//
// cmdline::convert<Commands>(parent_results) builds the chosen record:
// missing_subcommand without one, unrecognised_subcommand for a name none of
// the records has.
template <Record... Records>
struct RecordSet : std::variant<Records...> {
    using Variant = std::variant<Records...>;
    using Variant::Variant;
    RecordSet() = default;
    constexpr RecordSet(Variant chosen) : Variant(std::move(chosen)) {}

    // The records' commands, as a command's subcommands: `.subcommands<Commands::commands>()`.
    static constexpr const CommandTable<Variant>& commands = command_table<Variant>;

    // True when `name` is one of the records' command names (exact, byte-wise).
    static bool is_command_name(std::string_view name) { return is_command_name_in<Variant>(name); }
    // True when the subcommand chosen in a parent's results is one of the
    // records: the one at the position the parse recorded, else by name (for
    // results built by hand), as the conversion finds it.
    static bool is_command_name(const SubcommandMatch& chosen) {
        if (chosen.index < std::variant_size_v<Variant> && commands[chosen.index].name() == chosen.name) return true;
        return is_command_name(chosen.name);
    }

    constexpr const Variant& variant() const { return *this; }
    constexpr Variant& variant() { return *this; }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(variant());
    }
    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&variant());
    }
    // Compared as its variant is (the standard's comparisons take it).
};

template <class T>
concept RecordSetType = requires(T& set) {
    typename T::Variant;
    { set.variant() } -> std::same_as<typename T::Variant&>;
};

// The chosen record of a set, built where it stands in `set`.
template <RecordSetType Set>
std::optional<Error> convert_into(Set& set, const Matches& parent) {
    return convert_chosen_into(set.variant(), parent);
}

// The set's chosen record, from a parent's results.
template <RecordSetType Set>
cmdline::expected<Set, Error> convert(const Matches& parent) {
    cmdline::expected<Set, Error> out(cmdline::in_place);
    if (std::optional<Error> error = convert_into(*out, parent)) out = cmdline::unexpected(std::move(*error));
    return out;
}

}  // namespace cmdline
