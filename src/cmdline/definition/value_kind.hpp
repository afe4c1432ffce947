// SPDX-License-Identifier: MIT
// Value kinds: what the text of an argument's value may be. Each kind is one
// constant descriptor (how a text is checked, the wording of what is
// expected, what completion offers, an enumeration's words), so every layer
// that handles values (the parse, the definition check, help, completion,
// unparse) reads the descriptor rather than switching over a closed list,
// and a new kind is a new constant, not an edit in each of them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/value_cell.hpp"
#include "cmdline/text/numbers.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {

// How a text fails its kind's check.
enum class ValueFault : std::uint8_t {
    none,       // the text is a value of the kind
    malformed,  // not a value of the kind: the kind's wording says what is expected
    not_utf8,   // a text value that is not valid UTF-8
};

// What completion offers where a value is expected (clap's ValueHint): a
// kind's own, and what a completion says of the word under the cursor.
enum class ValueHint : std::uint8_t {
    listed,  // the candidates listed: a kind's words, a completer's values, names (there may be none)
    path,    // a file name: left to the shell's file completion
    text,    // free text: nothing to offer
    number,  // a number: nothing to offer
};

// One allowed word of an enumeration, with optional help.
struct KindWord {
    std::string_view word;
    std::string_view help = {};
};

// Which kind a kind is. Each built-in kind has its own id; every
// enumeration shares one_of and every kind of a user's type shares own, and
// these are told apart by the tag of their identity.
enum class KindId : std::uint8_t { text, path, boolean, u8, u16, u32, u64, i8, i16, i32, i64, f64, one_of, own };

// What tells kinds apart, in a constant expression as at run time: values,
// not addresses (GCC's sanitizer builds cannot compare the addresses of
// distinct template instances while evaluating a constant).
struct KindIdentity {
    KindId id;
    std::string_view tag = {};  // which enumeration or user type; empty for a built-in kind

    friend constexpr bool operator==(const KindIdentity&, const KindIdentity&) = default;
};

namespace kind_detail {

// A text naming the template argument, as the compiler spells it: the tag of
// a kind made for that type or table.
template <class T>
constexpr std::string_view type_tag() { return __PRETTY_FUNCTION__; }
template <const auto& Object>
constexpr std::string_view object_tag() { return __PRETTY_FUNCTION__; }

}  // namespace kind_detail

struct ValueKind;
struct OwnCheck;

// What a kind's check gives besides its verdict: the scalar it read the text
// as, and, for a kind that parses a tool's own type, the answer of the
// argument's own check on the value it parsed (so the value is parsed once).
struct ValueReading {
    Scalar value;
    const OwnCheck* own = nullptr;  // the argument's own check, when it has one
    bool own_asked = false;         // the kind asked it ...
    bool own_passed = true;         // ... and this was its answer
};

// Checks `text` against `kind`, reading it into `out` (which may be null)
// when it is a value of the kind. On a malformed text a kind may explain the
// fault in its own words through `why` (which may be null); otherwise the
// kind's expected wording is used.
using ValueCheck = ValueFault (*)(const ValueKind& kind, std::string_view text, std::string* why, ValueReading* out);
// The canonical text of a value given as an accepted `text` ("+007" -> "7").
using ValueText = std::string (*)(std::string_view text);

struct ValueKind {
    KindIdentity identity;
    std::string_view label;     // "u32", "one of": names the kind where results are read with another
    std::string_view expected;  // "an unsigned integer from 0 to 255"; empty for an enumeration
    ValueCheck check = nullptr;
    ValueHint hint = ValueHint::text;
    std::span<const KindWord> words = {};  // the allowed words of a closed set
    bool enumeration = false;              // help lists the words as possible values
    ValueText canonical = nullptr;         // none: a value is written as given
    // A word of negative-number form ("-3") is a value where one of this
    // kind stands, not an option, whether or not the kind then takes it: set
    // for the signed and decimal kinds and a tool's own numeric types.
    bool negative_numbers = false;

    constexpr ValueFault fault_of(std::string_view text, std::string* why = nullptr, ValueReading* out = nullptr) const {
        return check(*this, text, why, out);
    }
    constexpr bool accepts(std::string_view text) const { return fault_of(text) == ValueFault::none; }
    // What `text` reads as; none when the kind refuses it.
    constexpr std::optional<Scalar> read(std::string_view text) const {
        ValueReading reading;
        if (fault_of(text, nullptr, &reading) != ValueFault::none) return std::nullopt;
        return reading.value;
    }
    // The text a value is written back as, in a word of a command line.
    std::string text_of(std::string_view text) const { return canonical ? canonical(text) : std::string(text); }
    // The same for a cell, from its scalar: a number in its canonical digits,
    // an enumeration's word, a text as given; a tool's own type through its
    // traits.
    std::string text_of(const ValueCell& cell) const;
};

constexpr bool same_kind(const ValueKind& a, const ValueKind& b) { return a.identity == b.identity; }

// The largest count a counted flag of `kind` holds: its unsigned integer
// kind's maximum; 0 for any other kind.
constexpr std::uint64_t count_limit(const ValueKind& kind) {
    switch (kind.identity.id) {
        case KindId::u8: return std::numeric_limits<std::uint8_t>::max();
        case KindId::u16: return std::numeric_limits<std::uint16_t>::max();
        case KindId::u32: return std::numeric_limits<std::uint32_t>::max();
        case KindId::u64: return std::numeric_limits<std::uint64_t>::max();
        default: return 0;
    }
}

// What a value of `kind` must look like, for an error message: the kind's
// wording, or for an enumeration "one of a, b, c".
std::string expected_wording(const ValueKind& kind);

constexpr bool is_valid_utf8(std::string_view text) { return utf8::is_valid(text); }

namespace kind_detail {

constexpr ValueFault check_text(const ValueKind&, std::string_view text, std::string*, ValueReading* out) {
    if (!is_valid_utf8(text)) return ValueFault::not_utf8;
    if (out) out->value = Scalar::of_text();
    return ValueFault::none;
}

constexpr ValueFault check_path(const ValueKind&, std::string_view, std::string*, ValueReading* out) {
    if (out) out->value = Scalar::of_text();
    return ValueFault::none;
}

// The boolean kind's words and an enumeration's: the boolean kind reads as a
// boolean, an enumeration as its word's position.
constexpr ValueFault check_word(const ValueKind& kind, std::string_view text, std::string*, ValueReading* out) {
    for (std::size_t i = 0; i < kind.words.size(); ++i) {
        if (kind.words[i].word != text) continue;
        if (out) {
            out->value = kind.identity.id == KindId::boolean ? Scalar::of_boolean(i == 0)
                                                             : Scalar::of_word(static_cast<std::uint32_t>(i));
        }
        return ValueFault::none;
    }
    return ValueFault::malformed;
}

template <class T>
constexpr ValueFault check_integer(const ValueKind&, std::string_view text, std::string*, ValueReading* out) {
    using limits = std::numeric_limits<T>;
    if constexpr (std::is_signed_v<T>) {
        const auto v = parse_signed(text, limits::min(), limits::max());
        if (!v) return ValueFault::malformed;
        if (out) out->value = Scalar::of_signed(*v);
    } else {
        const auto v = parse_unsigned(text, limits::max());
        if (!v) return ValueFault::malformed;
        if (out) out->value = Scalar::of_unsigned(*v);
    }
    return ValueFault::none;
}

constexpr ValueFault check_decimal(const ValueKind&, std::string_view text, std::string* why, ValueReading* out) {
    if (!is_decimal_form(text)) return ValueFault::malformed;
    DecimalFault fault = DecimalFault::none;
    if (std::is_constant_evaluated()) {
        // No exact reading here: sizes far outside a double's range are
        // refused (the definition's check catches such a default), those near
        // its ends are left to the parse.
        const std::int64_t order = decimal_order(text).value_or(0);
        if (order > 308) fault = DecimalFault::too_large;
        if (order < -324) fault = DecimalFault::too_small;
    } else if (const auto v = parse_decimal(text)) {
        if (out) out->value = Scalar::of_real(*v);
    } else {
        fault = decimal_fault(text);
    }
    if (fault == DecimalFault::none) return ValueFault::none;
    if (why) {
        *why = fault == DecimalFault::too_large ? "expected a decimal number of at most 1.7976931348623157e308 in size"
                                                : "expected 0 or a decimal number of at least 5e-324 in size";
    }
    return ValueFault::malformed;
}

template <class T>
std::string integer_text(std::string_view text) {
    using limits = std::numeric_limits<T>;
    if constexpr (std::is_signed_v<T>) {
        if (auto v = parse_signed(text, limits::min(), limits::max())) return std::to_string(*v);
    } else {
        if (auto v = parse_unsigned(text, limits::max())) return std::to_string(*v);
    }
    return std::string(text);
}

std::string decimal_text(std::string_view text);

inline constexpr KindWord boolean_words[] = {{boolean_word(true)}, {boolean_word(false)}};

}  // namespace kind_detail

// ---- the built-in kinds ---------------------------------------------------------------

namespace kinds {

// UTF-8 text, as typed.
inline constexpr ValueKind text{{KindId::text}, "text", "text", &kind_detail::check_text};
// A file name: the bytes as typed, neither resolved nor checked.
inline constexpr ValueKind path{{KindId::path}, "path", "a path", &kind_detail::check_path, ValueHint::path};
inline constexpr ValueKind boolean{{KindId::boolean}, "boolean", "'true' or 'false'", &kind_detail::check_word,
                                   ValueHint::listed, kind_detail::boolean_words};

inline constexpr ValueKind u8{{KindId::u8}, "u8", "an unsigned integer from 0 to 255",
                              &kind_detail::check_integer<std::uint8_t>, ValueHint::number, {}, false,
                              &kind_detail::integer_text<std::uint8_t>};
inline constexpr ValueKind u16{{KindId::u16}, "u16", "an unsigned integer from 0 to 65535",
                               &kind_detail::check_integer<std::uint16_t>, ValueHint::number, {}, false,
                               &kind_detail::integer_text<std::uint16_t>};
inline constexpr ValueKind u32{{KindId::u32}, "u32", "an unsigned integer from 0 to 4294967295",
                               &kind_detail::check_integer<std::uint32_t>, ValueHint::number, {}, false,
                               &kind_detail::integer_text<std::uint32_t>};
inline constexpr ValueKind u64{{KindId::u64}, "u64", "an unsigned integer from 0 to 18446744073709551615",
                               &kind_detail::check_integer<std::uint64_t>, ValueHint::number, {}, false,
                               &kind_detail::integer_text<std::uint64_t>};
inline constexpr ValueKind i8{{KindId::i8}, "i8", "an integer from -128 to 127",
                              &kind_detail::check_integer<std::int8_t>, ValueHint::number, {}, false,
                              &kind_detail::integer_text<std::int8_t>, true};
inline constexpr ValueKind i16{{KindId::i16}, "i16", "an integer from -32768 to 32767",
                               &kind_detail::check_integer<std::int16_t>, ValueHint::number, {}, false,
                               &kind_detail::integer_text<std::int16_t>, true};
inline constexpr ValueKind i32{{KindId::i32}, "i32", "an integer from -2147483648 to 2147483647",
                               &kind_detail::check_integer<std::int32_t>, ValueHint::number, {}, false,
                               &kind_detail::integer_text<std::int32_t>, true};
inline constexpr ValueKind i64{{KindId::i64}, "i64", "an integer from -9223372036854775808 to 9223372036854775807",
                               &kind_detail::check_integer<std::int64_t>, ValueHint::number, {}, false,
                               &kind_detail::integer_text<std::int64_t>, true};
inline constexpr ValueKind f64{{KindId::f64}, "f64", "a finite decimal number", &kind_detail::check_decimal,
                               ValueHint::number, {}, false, &kind_detail::decimal_text, true};

}  // namespace kinds

// An enumeration over a constant table of words:
//   constexpr cmdline::KindWord modes[] = {{"fast", "Skip checks"}, {"safe"}};
//   Arg::option("mode").value_kind(cmdline::one_of<modes>)
template <const auto& Words>
inline constexpr ValueKind one_of{{KindId::one_of, kind_detail::object_tag<Words>()}, "one of", {},
                                  &kind_detail::check_word, ValueHint::listed, Words, true};

}  // namespace cmdline
