// SPDX-License-Identifier: MIT
#include "cmdline/text/numbers.hpp"

#include <charconv>
#include <cmath>
#include <system_error>
#include <version>

// A standard library without from_chars for double (libc++ 19) reads with
// fast_float (Debian: libfast-float-dev), which rounds as from_chars does.
#if !defined(__cpp_lib_to_chars)
#if __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>
#define CMDLINE_FAST_FLOAT 1
#else
#error "this standard library has no from_chars for double: install fast_float (libfast-float-dev)"
#endif
#endif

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
#if defined(CMDLINE_FAST_FLOAT)
    const auto r = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    // fast_float gives an infinity, or zero, where from_chars reports a
    // value out of range: a non-zero decimal too small to be told from zero
    // is refused alike.
    if (value == 0 && decimal_order(text)) return std::nullopt;
#else
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
#endif
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace cmdline
