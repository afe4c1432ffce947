// SPDX-License-Identifier: MIT
// Reading numbers from text, strictly: the forms a command line's values,
// environment variables and the engine's own settings are held to.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cmdline {

// Strict unsigned conversion: an optional '+' then one or more ASCII digits,
// within [0, max]. Nothing else (blanks, '-', "0x", separators, exponents).
constexpr std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    if (i == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = c - '0';
        if (digit > max || value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Strict signed conversion: as parse_unsigned, with an optional '-' in place
// of the '+', within [min, max].
constexpr std::optional<std::int64_t> parse_signed(std::string_view text, std::int64_t min, std::int64_t max) {
    if (!text.empty() && text[0] == '-') {
        text.remove_prefix(1);
        if (text.empty() || text[0] == '+') return std::nullopt;
        // The magnitude of min, computed without overflowing.
        const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
        const auto magnitude = parse_unsigned(text, limit);
        if (!magnitude) return std::nullopt;
        if (*magnitude == 0) return 0;
        return static_cast<std::int64_t>(-static_cast<std::int64_t>(*magnitude - 1) - 1);
    }
    const auto value = parse_unsigned(text, static_cast<std::uint64_t>(max));
    if (!value) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

// A finite decimal number: an optional sign, digits with at most one '.'
// (a digit on at least one side), and an optional exponent 'e' or 'E' with
// an optional sign and digits. No blanks, "inf", "nan" or hexadecimal forms.
constexpr bool is_decimal_form(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t count = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// The power of ten of the first non-zero digit of a decimal form, exponent
// included ("250" gives 2, "0.05e-3" gives -5); none for zero. An exponent
// beyond a million in size is taken as a million: no double comes near.
constexpr std::optional<std::int64_t> decimal_order(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::int64_t whole_digits = 0;  // before the point
    std::int64_t fraction_digits = 0;
    std::optional<std::int64_t> first_whole, first_fraction;  // index of the first non-zero digit
    bool point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else if (!point) {
            if (text[i] != '0' && !first_whole) first_whole = whole_digits;
            ++whole_digits;
        } else {
            if (text[i] != '0' && !first_fraction) first_fraction = fraction_digits;
            ++fraction_digits;
        }
    }
    std::int64_t order = 0;
    if (first_whole) order = whole_digits - 1 - *first_whole;
    else if (first_fraction) order = -(*first_fraction + 1);
    else return std::nullopt;
    if (i < text.size()) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        std::int64_t exponent = 0;
        for (; i < text.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000);
        order += negative ? -exponent : exponent;
    }
    return order;
}

// Why a text is not a finite double: not a decimal form, or a decimal whose
// size is beyond what a double holds (above its largest value, or below half
// its smallest non-zero one, so that it would read as zero).
enum class DecimalFault : std::uint8_t { none, malformed, too_large, too_small };
DecimalFault decimal_fault(std::string_view text);

// The finite value of a decimal form; none when it is malformed or its
// magnitude is beyond a double's range.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace cmdline
