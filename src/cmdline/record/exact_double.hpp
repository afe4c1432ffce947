// SPDX-License-Identifier: MIT
// A double's text and the check of a text against a double, exact and usable
// at compile time: a record's `double ratio = 0.5;` becomes the default text
// "0.5", and a default text given beside it must read as that same value.
// std::to_chars and from_chars for double cannot run in a constant
// expression with the standard libraries at hand (libstdc++ 12), so both are
// done here with integers wide enough to hold any double exactly.
//
// shortest_text(v) is what std::to_chars(first, last, v) writes: the fewest
// significant digits that read back as v (the closest such digits when
// several qualify, ties to an even digit), in fixed or scientific form,
// whichever is shorter (fixed on a tie; a whole number in fixed form with
// all its exact digits, which are as many).
//
// reads_as(text, v) is true when from_chars would read the decimal `text`
// (an optional leading '+') as exactly v: the text's exact value falls within
// the values that round to v, half-way cases going to the even one. A text of
// more than 100 significant digits is taken as not reading as v.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cmdline/definition/value_kind.hpp"

namespace cmdline::exact_double {

namespace detail {

// An unsigned integer of up to 3200 bits: enough for every product below
// (a double's bounds against a decimal of up to 100 significant digits).
struct Big {
    static constexpr std::size_t capacity = 100;
    std::uint32_t limbs[capacity]{};
    std::size_t size = 0;  // limbs in use, the highest non-zero
    bool overflow = false;

    static constexpr Big of(std::uint64_t value) {
        Big out;
        while (value != 0) {
            out.limbs[out.size++] = static_cast<std::uint32_t>(value);
            value >>= 32;
        }
        return out;
    }

    constexpr void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) push(static_cast<std::uint32_t>(carry));
        if (factor == 0) size = 0;
    }

    constexpr void shift_left(std::size_t bits) {
        if (size == 0) return;
        const std::size_t whole = bits / 32;
        const unsigned part = static_cast<unsigned>(bits % 32);
        if (size + whole + 1 > capacity) {
            overflow = true;
            return;
        }
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = 0; i < size; ++i) {
                const std::uint32_t next = limbs[i] >> (32 - part);
                limbs[i] = (limbs[i] << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs[size++] = carry;
        }
        if (whole != 0) {
            for (std::size_t i = size; i-- > 0;) limbs[i + whole] = limbs[i];
            for (std::size_t i = 0; i < whole; ++i) limbs[i] = 0;
            size += whole;
        }
    }

    constexpr void multiply_pow5(std::size_t n) {
        constexpr std::uint32_t pow5_13 = 1220703125;
        for (; n >= 13; n -= 13) multiply(pow5_13);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        multiply(rest);
    }

    constexpr void multiply_pow10(std::size_t n) {
        multiply_pow5(n);
        shift_left(n);
    }

    // this /= divisor; returns the remainder.
    constexpr std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = size; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (size > 0 && limbs[size - 1] == 0) --size;
        return static_cast<std::uint32_t>(remainder);
    }

    constexpr void add(const Big& other) {
        std::uint64_t carry = 0;
        const std::size_t longest = size > other.size ? size : other.size;
        for (std::size_t i = 0; i < longest; ++i) {
            const std::uint64_t sum = std::uint64_t{i < size ? limbs[i] : 0u} +
                                      (i < other.size ? other.limbs[i] : 0u) + carry;
            if (i < size) limbs[i] = static_cast<std::uint32_t>(sum);
            else push(static_cast<std::uint32_t>(sum));
            carry = sum >> 32;
        }
        if (carry != 0) push(static_cast<std::uint32_t>(carry));
    }

    // this -= other, where other <= this.
    constexpr void subtract(const Big& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < size; ++i) {
            std::int64_t difference = std::int64_t{limbs[i]} - (i < other.size ? other.limbs[i] : 0u) - borrow;
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0) difference += std::int64_t{1} << 32;
            limbs[i] = static_cast<std::uint32_t>(difference);
        }
        while (size > 0 && limbs[size - 1] == 0) --size;
    }

    constexpr void push(std::uint32_t limb) {
        if (size == capacity) {
            overflow = true;
            return;
        }
        limbs[size++] = limb;
    }
};

// <0, 0, >0 as a is less than, equal to or greater than b.
constexpr int compare(const Big& a, const Big& b) {
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (std::size_t i = a.size; i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

// A positive finite double as f * 2^e, with the half-gaps to its neighbours:
// every value within them rounds to it.
struct Parts {
    std::uint64_t f = 0;
    int e = 0;
    bool even = false;          // a half-way value rounds to it
    bool lower_closer = false;  // a power of two: the gap below is half the gap above
};

constexpr Parts parts_of(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t{1} << 63);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    Parts out;
    out.f = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    out.e = biased == 0 ? -1074 : biased - 1075;
    out.even = out.f % 2 == 0;
    out.lower_closer = fraction == 0 && biased > 1;
    return out;
}

// Compares n * 10^q with m * 2^x exactly.
constexpr int compare_scaled(Big n, int q, Big m, int x, bool& overflow) {
    if (q >= 0) n.multiply_pow5(static_cast<std::size_t>(q));
    else m.multiply_pow5(static_cast<std::size_t>(-q));
    if (q >= x) n.shift_left(static_cast<std::size_t>(q - x));
    else m.shift_left(static_cast<std::size_t>(x - q));
    overflow = overflow || n.overflow || m.overflow;
    return compare(n, m);
}

}  // namespace detail

constexpr bool is_finite(double v) { return (std::bit_cast<std::uint64_t>(v) >> 52 & 0x7ff) != 0x7ff; }

// A double's text; 24 characters hold the longest ("-2.2250738585072014e-308").
struct Text {
    char chars[32]{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {chars, size}; }
    constexpr void append(char c) { chars[size++] = c; }
};

// The text std::to_chars writes for a finite v; empty for an infinity or NaN.
constexpr Text shortest_text(double v) {
    using detail::Big;
    Text out;
    if (!is_finite(v)) return out;
    if (std::bit_cast<std::uint64_t>(v) >> 63) out.append('-');
    if (v == 0) {
        out.append('0');
        return out;
    }
    const detail::Parts p = detail::parts_of(v);
    // v = r / s; the values within mp / s above it and mm / s below it read as v.
    Big r, s, mp, mm;
    if (p.e >= 0) {
        r = Big::of(p.f);
        r.shift_left(static_cast<std::size_t>(p.e) + (p.lower_closer ? 2 : 1));
        s = Big::of(p.lower_closer ? 4 : 2);
        mp = Big::of(1);
        mp.shift_left(static_cast<std::size_t>(p.e) + (p.lower_closer ? 1 : 0));
        mm = Big::of(1);
        mm.shift_left(static_cast<std::size_t>(p.e));
    } else {
        r = Big::of(p.f * (p.lower_closer ? 4 : 2));
        s = Big::of(1);
        s.shift_left(static_cast<std::size_t>(-p.e) + (p.lower_closer ? 2 : 1));
        mp = Big::of(p.lower_closer ? 2 : 1);
        mm = Big::of(1);
    }
    // k = floor(log10 v), from an estimate off by at most one: 78913 / 2^18 is log10(2).
    const int top_bit = p.e + static_cast<int>(std::bit_width(p.f)) - 1;
    int k = (top_bit * 78913) >> 18;
    if (k >= 0) {
        s.multiply_pow10(static_cast<std::size_t>(k));
    } else {
        r.multiply_pow10(static_cast<std::size_t>(-k));
        mp.multiply_pow10(static_cast<std::size_t>(-k));
        mm.multiply_pow10(static_cast<std::size_t>(-k));
    }
    for (;;) {
        Big ten_s = s;
        ten_s.multiply(10);
        if (detail::compare(r, ten_s) < 0) break;
        s = ten_s;
        ++k;
    }
    while (detail::compare(r, s) < 0) {
        r.multiply(10);
        mp.multiply(10);
        mm.multiply(10);
        --k;
    }
    // Digits of r / s, until the digits so far, or the next decimal up at
    // their last place, read as v.
    int digits[20]{};
    int n = 0;
    for (;;) {
        int d = 0;
        while (detail::compare(r, s) >= 0) {
            r.subtract(s);
            ++d;
        }
        const int low_cmp = detail::compare(r, mm);
        Big r_up = r;
        r_up.add(mp);
        const int high_cmp = detail::compare(r_up, s);
        const bool low = p.even ? low_cmp <= 0 : low_cmp < 0;
        const bool high = p.even ? high_cmp >= 0 : high_cmp > 0;
        if (!low && !high && n < 18) {
            digits[n++] = d;
            r.multiply(10);
            mp.multiply(10);
            mm.multiply(10);
            continue;
        }
        if (low && high) {
            Big twice = r;
            twice.multiply(2);
            const int half = detail::compare(twice, s);
            digits[n++] = half < 0 || (half == 0 && d % 2 == 0) ? d : d + 1;
        } else {
            digits[n++] = high ? d + 1 : d;
        }
        break;
    }
    // The next decimal up may carry: 9.99... becomes 10.
    for (int i = n - 1; i > 0 && digits[i] == 10; --i) {
        digits[i] = 0;
        ++digits[i - 1];
    }
    if (digits[0] == 10) {
        digits[0] = 1;
        n = 1;
        ++k;
    }
    while (n > 1 && digits[n - 1] == 0) --n;

    const std::size_t exponent_digits = (k >= 100 || k <= -100) ? 3 : 2;
    const std::size_t scientific = static_cast<std::size_t>(n) + (n > 1 ? 1 : 0) + 2 + exponent_digits;
    const std::size_t fixed = k >= n - 1 ? static_cast<std::size_t>(k) + 1
                              : k >= 0   ? static_cast<std::size_t>(n) + 1
                                         : static_cast<std::size_t>(n - k) + 1;
    if (fixed <= scientific && k >= n) {
        // Past its shortest digits a whole number is written with its exact
        // digits, as std::to_chars does, rather than with zeros.
        Big whole = Big::of(p.f);
        if (p.e >= 0) whole.shift_left(static_cast<std::size_t>(p.e));
        else whole = Big::of(p.f >> -p.e);
        char reversed[32]{};
        std::size_t count = 0;
        while (whole.size != 0 && count < sizeof reversed)
            reversed[count++] = static_cast<char>('0' + whole.divide(10));
        while (count > 0) out.append(reversed[--count]);
        return out;
    }
    if (fixed <= scientific) {
        if (k < 0) {
            out.append('0');
            out.append('.');
            for (int i = -1; i > k; --i) out.append('0');
        }
        for (int i = 0; i < n || i <= k; ++i) {
            out.append(static_cast<char>('0' + (i < n ? digits[i] : 0)));
            if (i == k && i + 1 < n) out.append('.');
        }
        return out;
    }
    out.append(static_cast<char>('0' + digits[0]));
    if (n > 1) out.append('.');
    for (int i = 1; i < n; ++i) out.append(static_cast<char>('0' + digits[i]));
    out.append('e');
    out.append(k < 0 ? '-' : '+');
    const int magnitude = k < 0 ? -k : k;
    if (magnitude >= 100) out.append(static_cast<char>('0' + magnitude / 100));
    out.append(static_cast<char>('0' + magnitude / 10 % 10));
    out.append(static_cast<char>('0' + magnitude % 10));
    return out;
}

// Whether from_chars reads `text` (with an optional leading '+') as exactly v.
constexpr bool reads_as(std::string_view text, double v) {
    using detail::Big;
    if (!is_decimal_form(text) || !is_finite(v)) return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    // The significant digits, and the power of ten of the last one.
    char digits[101]{};
    int count = 0;
    int q = 0;
    bool too_many = false;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            after_point = true;
            continue;
        }
        if (text[i] == '0' && count == 0) {
            if (after_point) --q;
            continue;
        }
        if (count == 100) {
            too_many = too_many || text[i] != '0';
            if (!after_point) ++q;
            continue;
        }
        digits[count++] = text[i];
        if (after_point) --q;
    }
    std::int64_t exponent = 0;
    if (i < text.size()) {
        ++i;
        bool exponent_negative = false;
        if (text[i] == '+' || text[i] == '-') exponent_negative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponent_negative) exponent = -exponent;
    }
    if (count == 0) return v == 0;  // zero, of either sign, reads as zero of either sign
    if (too_many || v == 0) return false;
    if (negative != (std::bit_cast<std::uint64_t>(v) >> 63 != 0)) return false;
    while (digits[count - 1] == '0') {
        --count;
        ++q;
    }
    const std::int64_t scale = q + exponent;
    const std::int64_t leading = scale + count - 1;
    // No finite non-zero double has a leading digit outside 10^-324 .. 10^308.
    if (leading > 308 || leading < -324) return false;

    Big value;
    for (int j = 0; j < count; ++j) {
        value.multiply(10);
        value.add(Big::of(static_cast<std::uint64_t>(digits[j] - '0')));
    }
    const detail::Parts p = detail::parts_of(v);
    // The bounds of the values that round to v, as m * 2^x.
    const Big low = Big::of(p.lower_closer ? 4 * p.f - 1 : 2 * p.f - 1);
    const int low_exponent = p.lower_closer ? p.e - 2 : p.e - 1;
    const Big high = Big::of(2 * p.f + 1);
    bool overflow = false;
    const int q_scale = static_cast<int>(scale);
    const int above_low = detail::compare_scaled(value, q_scale, low, low_exponent, overflow);
    const int below_high = detail::compare_scaled(value, q_scale, high, p.e - 1, overflow);
    if (overflow) return false;
    return p.even ? above_low >= 0 && below_high <= 0 : above_low > 0 && below_high < 0;
}

}  // namespace cmdline::exact_double
