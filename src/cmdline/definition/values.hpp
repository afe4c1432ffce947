// Value conversions shared by the scan, the default texts and the definition check.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "cmdline/definition/arg.hpp"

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

// The largest value an integer type admits.
constexpr std::uint64_t max_of(ValueType type) {
    return type == ValueType::u32 ? std::numeric_limits<std::uint32_t>::max()
                                  : std::numeric_limits<std::uint64_t>::max();
}

bool is_valid_utf8(std::string_view text);

}  // namespace cmdline
