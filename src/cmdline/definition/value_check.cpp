// SPDX-License-Identifier: MIT
#include "cmdline/definition/value_check.hpp"

#include <charconv>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "cmdline/text/numbers.hpp"
#include "cmdline/text/suggest.hpp"

namespace cmdline {
namespace {

// Holds a value to what its argument asks beyond its kind, and words the refusal. read_value
// starts from a raw word: the kind reads it, the scalar goes into the cell, then check_fault runs
// the range, the common check and the tool's own check in that order and stops at the first that
// fails. check_given_value starts from a scalar already in the cell, so it tests an integer kind's
// bounds itself before the same check_fault. Both return none for a value that is taken.
std::string integer_text(WideInteger value) {
    const bool negative = value < 0;
    // The magnitude, as unsigned, so the most negative value has one too.
    WideUnsigned magnitude = negative ? WideUnsigned{0} - static_cast<WideUnsigned>(value) : static_cast<WideUnsigned>(value);
    std::string digits;
    // The remainders come lowest digit first, so each goes in front: 120 builds "0", "20", "120".
    // The body runs before the test so that 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

std::string real_text(double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string bound_text(const RangeBound& bound) {
    return bound.of == RangeBound::Of::integer ? integer_text(bound.integer) : real_text(bound.real);
}

// A number as its cell's scalar holds it, else as its text reads.
std::optional<RangeValue> number_of(const Scalar& value) {
    // An unsigned value above the signed 64-bit maximum stays positive in the wide integer.
    // Booleans, words and texts give none, which sends check_fault to the text instead.
    switch (value.of()) {
        case Scalar::Of::unsigned_integer: return RangeValue{true, static_cast<WideInteger>(value.unsigned_integer()), 0};
        case Scalar::Of::signed_integer: return RangeValue{true, WideInteger{value.signed_integer()}, 0};
        case Scalar::Of::real: return RangeValue{false, 0, value.real()};
        default: return std::nullopt;
    }
}

// An integer is read over the whole 64-bit range, not the kind's own: "300" for a u8 still reads
// as 300 and is then compared with the range.
std::optional<RangeValue> read_number(const ValueKind& kind, std::string_view text) {
    if (is_integer_kind(kind)) {
        const auto v = read_integer(text);
        if (!v) return std::nullopt;
        return RangeValue{true, *v, 0};
    }
    const auto v = parse_decimal(text);
    if (!v) return std::nullopt;
    return RangeValue{false, 0, *v};
}

std::string common_expectation(CommonCheck check) {
    switch (check) {
        case CommonCheck::existing_file: return "an existing file";
        case CommonCheck::existing_directory: return "an existing directory";
        case CommonCheck::non_empty: return "a non-empty text";
        case CommonCheck::none: break;
    }
    return {};
}

bool passes(CommonCheck check, std::string_view text) {
    std::error_code ec;
    switch (check) {
        case CommonCheck::existing_file: {
            // The error_code overload makes a failed lookup a refusal and not an exception. status
            // follows symbolic links, so a link to a directory is refused here, while a device or
            // a pipe that exists passes.
            const auto status = std::filesystem::status(std::filesystem::path(text), ec);
            return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
        }
        case CommonCheck::existing_directory: return std::filesystem::is_directory(std::filesystem::path(text), ec);
        case CommonCheck::non_empty: return !text.empty();
        case CommonCheck::none: break;
    }
    return true;
}

}  // namespace

// A text that holds no number passes, since there is nothing to compare with the bounds.
bool default_in_range(const ValueKind& kind, const NumberRange& range, std::string_view text) {
    const auto value = read_number(kind, text);
    return !value || in_range(range, *value);
}

// The bounds are printed as declared, without effective_range: at least 1 on a u16 is noted "1..",
// while range_expectation says "from 1 to 65535".
std::string range_note(const NumberRange& range) {
    if (!range.is_set()) return {};
    std::string out;
    if (!range.low.is_open()) out += bound_text(range.low);
    out += "..";
    if (!range.high.is_open()) out += "=" + bound_text(range.high);
    return out;
}

namespace {

// True when a decimal the kind refuses for its size lies outside `range`:
// one too large is beyond any finite bound on its side, one too small (not
// zero, nearer to it than any double) is on its side of zero.
bool size_fault_outside(DecimalFault fault, const NumberRange& range, std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    // With only a high bound of 10, 1e400 is outside but -1e400 is not, as the low side is open.
    if (fault == DecimalFault::too_large) return negative ? !range.low.is_open() : !range.high.is_open();
    // The value sits just below zero: a low bound of 0 already excludes it, a high bound of 0 does
    // not. `real` can be compared for integer bounds too, because RangeBound::at fills both
    // fields.
    if (negative) return (!range.low.is_open() && range.low.real >= 0) || (!range.high.is_open() && range.high.real < 0);
    return (!range.low.is_open() && range.low.real > 0) || (!range.high.is_open() && range.high.real <= 0);
}

}  // namespace

std::optional<std::string> range_refusal(const ValueKind& kind, const NumberRange& range, std::string_view text) {
    if (!range.is_set() || !range_fits(kind, range)) return std::nullopt;
    if (kind.identity.id == KindId::f64) {
        const DecimalFault fault = decimal_fault(text);
        // Only a size fault inside the range is left to the kind's own account; a malformed
        // decimal such as "abc" goes on to the range's wording.
        if ((fault == DecimalFault::too_large || fault == DecimalFault::too_small) &&
            !size_fault_outside(fault, range, text))
            return std::nullopt;
    }
    return range_expectation(kind, range);
}

std::string range_expectation(const ValueKind& kind, const NumberRange& declared) {
    const NumberRange range = effective_range(kind, declared);
    std::string out = is_integer_kind(kind) ? "an integer" : "a number";
    // An integer range that fits its kind always ends here, since effective_range has closed both
    // ends. The one-sided wordings below serve ranges kept as declared, such as a decimal "of at
    // least 0.5".
    if (!range.low.is_open() && !range.high.is_open()) {
        out += " from " + bound_text(range.low) + " to " + bound_text(range.high);
    } else if (!range.low.is_open()) {
        out += " of at least " + bound_text(range.low);
    } else if (!range.high.is_open()) {
        out += " of at most " + bound_text(range.high);
    }
    return out;
}

namespace {

// A tool's own check that throws refuses the value: nothing it throws
// crosses the parse but an allocation's failure.
template <class Call>
bool passes_own(Call call) {
#if defined(__cpp_exceptions)
    try {
        return call();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return false;
    }
#else
    return call();
#endif
}

// A tool's own check asked of a cell: with the value the kind parsed when it
// asked it itself, else with the cell or its word.
bool passes_own(const OwnCheck& own, const ValueCell& cell, const ValueReading& reading, std::string_view text) {
    // The kind has already put its parsed value to the check, so that answer stands and the tool's
    // function is not called a second time.
    if (reading.own_asked) return reading.own_passed;
    if (own.on_value != nullptr) {
        const OwnCheck::OnValue on_value = own.on_value;
        return passes_own([&] { return on_value(cell, nullptr); });
    }
    // on_text is not null here: check_fault calls this only when the check is set, and on_value
    // was ruled out above.
    const OwnCheck::OnText on_text = own.on_text;
    return passes_own([&] { return on_text(text); });
}

// The word of an enumeration closest to `value`.
std::string similar_word(const ValueKind& kind, std::string_view value) {
    Suggester suggester(value);
    for (const KindWord& w : kind.words) suggester.consider(w.word);
    return std::string(suggester.best());
}

}  // namespace

// A raw word wins over the scalar. A text or an unread cell has no other form, so its empty word
// is shown empty, while an unsigned 3 without a word is shown as "3".
std::string shown_word(const ValueKind& kind, const ValueCell& cell) {
    if (!cell.raw.empty() || cell.value.is(Scalar::Of::text) || cell.value.is(Scalar::Of::none))
        return std::string(cell.raw);
    return kind.text_of(cell);
}

std::optional<std::string> check_fault(const ValueKind& kind, const ValueChecks& checks, const ValueCell& cell,
                                       const ValueReading& reading) {
    // Only the checks that read a text make one where the cell has no word.
    std::string made;
    // The view returned points into the cell's word or into `made`, so `made` must outlive every
    // use of it in this function.
    auto text = [&]() -> std::string_view {
        if (!cell.raw.empty() || cell.value.is(Scalar::Of::text)) return cell.raw;
        if (made.empty()) made = shown_word(kind, cell);
        return made;
    };
    if (checks.range.is_set()) {
        auto value = number_of(cell.value);
        if (!value) value = read_number(kind, text());
        // A value with no number in its scalar or its text is refused like one outside the range.
        if (!value || !in_range(checks.range, *value)) return range_expectation(kind, checks.range);
    }
    if (checks.common != CommonCheck::none && !passes(checks.common, text())) return common_expectation(checks.common);
    // A check on the value gets an empty text, which it does not use, so no word is made for it.
    if (checks.own.is_set() && !passes_own(checks.own, cell, reading, checks.own.on_value ? std::string_view() : text()))
        return std::string(checks.own_expected);
    return std::nullopt;
}

std::optional<ValueRefusal> read_value(const ValueKind& kind, const ValueChecks& checks, ValueCell& cell) {
    std::string why;
    ValueReading reading;
    // Only a check on the value is offered to the kind; one on the text is left to check_fault.
    if (checks.own.on_value != nullptr) reading.own = &checks.own;
    const ValueFault fault = kind.fault_of(cell.raw, &why, &reading);
    if (fault == ValueFault::none) {
        // This must come before check_fault, which reads the cell's scalar. The scalar stays in
        // the cell even when a check then refuses the value.
        cell.value = reading.value;
        // A value its kind takes is held to the argument's checks.
        if (!checks.any()) return std::nullopt;
        auto refused = check_fault(kind, checks, cell, reading);
        if (!refused) return std::nullopt;
        ValueRefusal out;
        out.expected = std::move(*refused);
        return out;
    }
    ValueRefusal out;
    if (fault == ValueFault::not_utf8) {
        out.not_utf8 = true;
        return out;
    }
    // A declared range names what the value may be, whatever the kind refused.
    if (auto range = range_refusal(kind, checks.range, cell.raw)) {
        out.expected = std::move(*range);
    } else if (why.empty()) {
        // Either `expected` or `reason` is filled, not both. For an f64 without a range, "abc"
        // gets the kind's wording, while 1e999 gets the reason check_decimal wrote.
        out.expected = expected_wording(kind);
    } else {
        out.reason = std::move(why);
    }
    if (kind.enumeration) out.suggestion = similar_word(kind, cell.raw);
    return out;
}

std::optional<ValueRefusal> check_given_value(const ValueKind& kind, const ValueChecks& checks, const ValueCell& cell) {
    if (is_integer_kind(kind)) {
        const auto value = number_of(cell.value);
        // The scalar did not pass through the kind's check, so a count of 300 for a u8 is caught
        // here, as is a boolean or a real given to an integer kind.
        if (!value || !value->integral || !in_range(integer_kind_bounds(kind), *value)) {
            ValueRefusal out;
            // The empty text is harmless, as range_refusal looks at it for f64 only. A u8 declared
            // at most 9 hears "an integer from 0 to 9"; without a range the kind's wording is
            // used.
            out.expected = range_refusal(kind, checks.range, {}).value_or(expected_wording(kind));
            return out;
        }
    }
    if (!checks.any()) return std::nullopt;
    // The blank reading has own_asked false, so a tool's check is called from check_fault.
    auto refused = check_fault(kind, checks, cell, ValueReading{});
    if (!refused) return std::nullopt;
    ValueRefusal out;
    out.expected = std::move(*refused);
    return out;
}

}  // namespace cmdline
