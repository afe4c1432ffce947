// SPDX-License-Identifier: MIT
// What an argument asks of a value beyond its kind: a range for a number,
// the common checks a tool would otherwise write (an existing file, an
// existing directory, a non-empty text) and a tool's own check with what it
// expects. Declared on the argument with its kind, and read alike by the
// parse (the error names what was expected), help, the manual and the
// Markdown reference (a "[range: 1..=64]" note) and the definition check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/value_kind.hpp"
#include "cmdline/text/numbers.hpp"

namespace cmdline {

// An integer exact for every 64-bit integer, signed or not.
__extension__ using WideInteger = __int128;
__extension__ using WideUnsigned = unsigned __int128;

// One end of a range: open, an integer, or a double.
struct RangeBound {
    enum class Of : std::uint8_t { open, integer, real };
    // The kind last, in the integer's padding: every argument row holds two.
    WideInteger integer = 0;
    double real = 0;
    Of of = Of::open;

    template <class T>
        requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
    static constexpr RangeBound at(T value) {
        RangeBound b;
        if constexpr (std::is_floating_point_v<T>) {
            b.of = Of::real;
            b.real = static_cast<double>(value);
        } else {
            b.of = Of::integer;
            b.integer = static_cast<WideInteger>(value);
            b.real = static_cast<double>(value);
        }
        return b;
    }
    constexpr bool is_open() const { return of == Of::open; }
};

// The values a number may take, both ends included; an open end is unbounded.
struct NumberRange {
    RangeBound low;
    RangeBound high;
    constexpr bool is_set() const { return !low.is_open() || !high.is_open(); }
};

// A tool's own check of a value already accepted by its kind: true when it
// takes it. Made from a function of the text (`bool(std::string_view)`), it
// is given the word; made by check_of<f> (value_traits.hpp) from a function
// of a value type, it is given the value as its kind read it, and for a type
// of the tool's own the value the kind's parse made, which is not parsed again.
struct OwnCheck {
    using OnText = bool (*)(std::string_view text);
    // `own`: the value of a tool's own type that its kind parsed, null where
    // the kind is a built-in one (the cell's scalar holds the value).
    using OnValue = bool (*)(const ValueCell& cell, const void* own);
    OnText on_text = nullptr;
    OnValue on_value = nullptr;

    constexpr OwnCheck() = default;
    constexpr OwnCheck(std::nullptr_t) {}
    constexpr OwnCheck(OnText f) : on_text(f) {}
    static constexpr OwnCheck on(OnValue f) {
        OwnCheck c;
        c.on_value = f;
        return c;
    }
    constexpr bool is_set() const { return on_text != nullptr || on_value != nullptr; }
    friend constexpr bool operator==(const OwnCheck& c, std::nullptr_t) { return !c.is_set(); }
};

enum class CommonCheck : std::uint8_t {
    none,
    existing_file,       // names something that exists and is not a directory
    existing_directory,  // names a directory
    non_empty,           // holds at least one byte
};

struct ValueChecks {
    NumberRange range;
    CommonCheck common = CommonCheck::none;
    OwnCheck own;
    std::string_view own_expected;  // what the tool's check takes: "an even number"

    constexpr bool any() const { return range.is_set() || common != CommonCheck::none || own.is_set(); }
};

constexpr bool is_integer_kind(const ValueKind& kind) {
    switch (kind.identity.id) {
        case KindId::u8:
        case KindId::u16:
        case KindId::u32:
        case KindId::u64:
        case KindId::i8:
        case KindId::i16:
        case KindId::i32:
        case KindId::i64: return true;
        default: return false;
    }
}

// True when a range applies to values of `kind`: an integer kind with
// integer bounds, or the decimal kind with either.
constexpr bool range_fits(const ValueKind& kind, const NumberRange& range) {
    if (is_integer_kind(kind)) return range.low.of != RangeBound::Of::real && range.high.of != RangeBound::Of::real;
    return kind.identity.id == KindId::f64;
}

// A value read for comparison with bounds: an integer exactly, a double as itself.
struct RangeValue {
    bool integral = true;
    WideInteger integer = 0;
    double real = 0;
};

// The integer a text of an integer kind holds; none when it holds none.
constexpr std::optional<WideInteger> read_integer(std::string_view text) {
    if (!text.empty() && text[0] == '-') {
        const auto v = parse_signed(text, std::numeric_limits<std::int64_t>::min(), 0);
        if (!v) return std::nullopt;
        return WideInteger{*v};
    }
    const auto v = parse_unsigned(text, std::numeric_limits<std::uint64_t>::max());
    if (!v) return std::nullopt;
    return static_cast<WideInteger>(*v);
}

// -1, 0 or 1 as `value` is below, at or above `bound`.
constexpr int compare(const RangeValue& value, const RangeBound& bound) {
    if (value.integral && bound.of == RangeBound::Of::integer)
        return value.integer < bound.integer ? -1 : value.integer > bound.integer ? 1 : 0;
    const double v = value.integral ? static_cast<double>(value.integer) : value.real;
    return v < bound.real ? -1 : v > bound.real ? 1 : 0;
}

constexpr bool in_range(const NumberRange& range, const RangeValue& value) {
    if (!range.low.is_open() && compare(value, range.low) < 0) return false;
    if (!range.high.is_open() && compare(value, range.high) > 0) return false;
    return true;
}

// True when no value lies between the bounds.
constexpr bool range_is_empty(const NumberRange& range) {
    if (range.low.is_open() || range.high.is_open()) return false;
    if (range.low.of == RangeBound::Of::integer && range.high.of == RangeBound::Of::integer)
        return range.low.integer > range.high.integer;
    return range.low.real > range.high.real;
}

// True when a default text passes the checks that can be told from the
// definition alone: a range over integers (a decimal one too, at run time)
// and a non-empty text. The file system and a tool's own function are asked
// only of values actually read.
bool default_in_range(const ValueKind& kind, const NumberRange& range, std::string_view text);
constexpr bool default_passes(const ValueKind& kind, const ValueChecks& checks, std::string_view text) {
    if (checks.common == CommonCheck::non_empty && text.empty()) return false;
    if (!checks.range.is_set() || !range_fits(kind, checks.range)) return true;
    if (is_integer_kind(kind)) {
        const auto value = read_integer(text);
        // A text the kind refuses is a defect of its own.
        return !value || in_range(checks.range, RangeValue{true, *value, 0});
    }
    if (std::is_constant_evaluated()) return true;  // a double is read at run time only
    return default_in_range(kind, checks.range, text);
}

// The range as help notes it: "1..=64", "0..", "..=64"; empty when none.
std::string range_note(const NumberRange& range);

// The least and greatest value of an integer kind; open for any other.
constexpr NumberRange integer_kind_bounds(const ValueKind& kind) {
    auto of = []<class T>(T) { return NumberRange{RangeBound::at(std::numeric_limits<T>::min()), RangeBound::at(std::numeric_limits<T>::max())}; };
    switch (kind.identity.id) {
        case KindId::u8: return of(std::uint8_t{});
        case KindId::u16: return of(std::uint16_t{});
        case KindId::u32: return of(std::uint32_t{});
        case KindId::u64: return of(std::uint64_t{});
        case KindId::i8: return of(std::int8_t{});
        case KindId::i16: return of(std::int16_t{});
        case KindId::i32: return of(std::int32_t{});
        case KindId::i64: return of(std::int64_t{});
        default: return {};
    }
}

// The values of an integer kind `range` allows: an open end is closed at the
// kind's own bound, and an end beyond it is the kind's (`.at_least(1)` on a
// u16 is 1..=65535). A decimal range, or one that does not fit its kind, is
// as declared.
constexpr NumberRange effective_range(const ValueKind& kind, const NumberRange& range) {
    if (!is_integer_kind(kind) || !range_fits(kind, range)) return range;
    const NumberRange bounds = integer_kind_bounds(kind);
    NumberRange out = range;
    if (out.low.is_open() || out.low.integer < bounds.low.integer) out.low = bounds.low;
    if (out.high.is_open() || out.high.integer > bounds.high.integer) out.high = bounds.high;
    return out;
}

// What a value of `kind` outside `range` was expected to be: "an integer
// from 1 to 64" (an integer kind's open end closed at its bound, so "-1"
// and "10" for a u8 at most 9 both hear "from 0 to 9"), "a number of at
// least 0.5".
std::string range_expectation(const ValueKind& kind, const NumberRange& range);

// What a text the kind itself refuses was expected to be where the argument
// declares a range: the range, so that every message about the value names
// the values it takes ("abc", "", "70000" for a u16 in 1..=65535 all hear
// "an integer from 1 to 65535"). None where no range applies, and for a
// decimal whose size no double holds but that lies inside the range (1e-400
// in 0..=1): the kind's own account of it stands.
std::optional<std::string> range_refusal(const ValueKind& kind, const NumberRange& range, std::string_view text);

// Checks `cell`, already accepted by `kind` (`reading` is what the kind gave),
// against `checks`: none when it passes, else what was expected, for an
// error's "expected ..." part.
std::optional<std::string> check_fault(const ValueKind& kind, const ValueChecks& checks, const ValueCell& cell,
                                       const ValueReading& reading);

// Why a value is refused: the facts of the error its reader reports.
struct ValueRefusal {
    bool not_utf8 = false;
    std::string expected;    // what was expected ...
    std::string reason;      // ... or the kind's own account of the fault
    std::string suggestion;  // the closest word of an enumeration
};

// The rule every source of a value keeps: reads `cell.raw` through `kind`
// into `cell.value` and holds it to `checks`; none when the value is taken.
std::optional<ValueRefusal> read_value(const ValueKind& kind, const ValueChecks& checks, ValueCell& cell);
// The same for a cell whose scalar its source gave (a count, a file's
// integer or boolean), with or without a word: an integer is held to its
// kind's bounds by its value.
std::optional<ValueRefusal> check_given_value(const ValueKind& kind, const ValueChecks& checks, const ValueCell& cell);
// The word a refused or written value is shown as: its raw word, or the
// text of its scalar where its source gave none.
std::string shown_word(const ValueKind& kind, const ValueCell& cell);

}  // namespace cmdline
