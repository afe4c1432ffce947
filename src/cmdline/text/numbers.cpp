// SPDX-License-Identifier: MIT
#include "cmdline/text/numbers.hpp"

#include <charconv>
#include <cmath>

namespace cmdline {

DecimalFault decimal_fault(std::string_view text) {
    if (!is_decimal_form(text)) return DecimalFault::malformed;
    if (parse_decimal(text)) return DecimalFault::none;
    // A decimal form fails only by its size: which side the order says.
    return decimal_order(text).value_or(0) > 0 ? DecimalFault::too_large : DecimalFault::too_small;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (!is_decimal_form(text)) return std::nullopt;
    // from_chars takes no leading '+'.
    if (text[0] == '+') text.remove_prefix(1);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace cmdline
