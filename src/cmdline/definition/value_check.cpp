// SPDX-License-Identifier: MIT
#include "cmdline/definition/value_check.hpp"

#include <charconv>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "cmdline/text/numbers.hpp"

namespace cmdline {
namespace {

std::string integer_text(WideInteger value) {
    const bool negative = value < 0;
    // The magnitude, as unsigned, so the most negative value has one too.
    WideUnsigned magnitude = negative ? WideUnsigned{0} - static_cast<WideUnsigned>(value) : static_cast<WideUnsigned>(value);
    std::string digits;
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

bool default_in_range(const ValueKind& kind, const NumberRange& range, std::string_view text) {
    const auto value = read_number(kind, text);
    return !value || in_range(range, *value);
}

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
    if (fault == DecimalFault::too_large) return negative ? !range.low.is_open() : !range.high.is_open();
    if (negative) return (!range.low.is_open() && range.low.real >= 0) || (!range.high.is_open() && range.high.real < 0);
    return (!range.low.is_open() && range.low.real > 0) || (!range.high.is_open() && range.high.real <= 0);
}

}  // namespace

std::optional<std::string> range_refusal(const ValueKind& kind, const NumberRange& range, std::string_view text) {
    if (!range.is_set() || !range_fits(kind, range)) return std::nullopt;
    if (kind.identity.id == KindId::f64) {
        const DecimalFault fault = decimal_fault(text);
        if ((fault == DecimalFault::too_large || fault == DecimalFault::too_small) &&
            !size_fault_outside(fault, range, text))
            return std::nullopt;
    }
    return range_expectation(kind, range);
}

std::string range_expectation(const ValueKind& kind, const NumberRange& declared) {
    const NumberRange range = effective_range(kind, declared);
    std::string out = is_integer_kind(kind) ? "an integer" : "a number";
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
bool passes_own(OwnCheck own, std::string_view text) {
#if defined(__cpp_exceptions)
    try {
        return own(text);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return false;
    }
#else
    return own(text);
#endif
}

}  // namespace

std::optional<std::string> check_fault(const ValueKind& kind, const ValueChecks& checks, std::string_view text) {
    if (checks.range.is_set()) {
        const auto value = read_number(kind, text);
        if (!value || !in_range(checks.range, *value)) return range_expectation(kind, checks.range);
    }
    if (!passes(checks.common, text)) return common_expectation(checks.common);
    if (checks.own != nullptr && !passes_own(checks.own, text)) return std::string(checks.own_expected);
    return std::nullopt;
}

}  // namespace cmdline
