// SPDX-License-Identifier: MIT
// The one customisation point between a C++ type and a value kind: how the
// text of a word becomes a T (with its own failure message), how a T is
// written back as a word, and which kind describes its texts.
//
// A type of your own specialises value_traits<T> with
//   static constexpr std::string_view expected = "a tag such as '#name'";
//   static cmdline::expected<T, std::string> parse(std::string_view text);  // error: why, or empty
//   static std::string text(const T& value);
// and optionally `static constexpr cmdline::ValueHint hint` for completion, and
// `static constexpr bool negative_numbers = true` when a word such as "-3"
// is one of its values rather than an option.
// A C++ enum with a table of names is one line:
//   inline constexpr cmdline::EnumName<Color> color_names[] = {{Color::red, "red"}, ...};
//   template <> struct cmdline::value_traits<Color> : cmdline::enum_traits<color_names> {};
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include "cmdline/expected.hpp"
#include <filesystem>
#include <limits>
#include <string>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>

#include "cmdline/definition/value_check.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

template <class T>
struct value_traits;

// ---- built-in types ---------------------------------------------------------------

template <>
struct value_traits<std::string> {
    static constexpr const ValueKind& kind = kinds::text;
    static CMDLINE_CONSTEXPR_EXPECTED cmdline::expected<std::string, std::string> parse(std::string_view text) {
        return std::string(text);
    }
    static constexpr std::string text(const std::string& v) { return v; }
};

template <>
struct value_traits<std::filesystem::path> {
    static constexpr const ValueKind& kind = kinds::path;
#ifdef _WIN32
    // Windows names files in UTF-16; command lines here are UTF-8 both ways.
    static cmdline::expected<std::filesystem::path, std::string> parse(std::string_view text) {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    }
    static std::string text(const std::filesystem::path& v) {
        const std::u8string s = v.u8string();
        return std::string(s.begin(), s.end());
    }
#else
    static cmdline::expected<std::filesystem::path, std::string> parse(std::string_view text) {
        return std::filesystem::path(std::string(text));
    }
    static std::string text(const std::filesystem::path& v) { return v.native(); }
#endif
};

template <>
struct value_traits<bool> {
    static constexpr const ValueKind& kind = kinds::boolean;
    static cmdline::expected<bool, std::string> parse(std::string_view text) {
        if (const auto v = read_boolean_word(text)) return *v;
        return cmdline::unexpected(std::string());
    }
    static std::string text(bool v) { return std::string(boolean_word(v)); }
};

namespace traits_detail {

template <class T>
constexpr const ValueKind& integer_kind() {
    if constexpr (std::is_same_v<T, std::uint8_t>) return kinds::u8;
    else if constexpr (std::is_same_v<T, std::uint16_t>) return kinds::u16;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return kinds::u32;
    else if constexpr (std::is_same_v<T, std::uint64_t>) return kinds::u64;
    else if constexpr (std::is_same_v<T, std::int8_t>) return kinds::i8;
    else if constexpr (std::is_same_v<T, std::int16_t>) return kinds::i16;
    else if constexpr (std::is_same_v<T, std::int32_t>) return kinds::i32;
    else return kinds::i64;
}

template <class T>
struct integer_traits {
    static constexpr const ValueKind& kind = integer_kind<T>();
    static CMDLINE_CONSTEXPR_EXPECTED cmdline::expected<T, std::string> parse(std::string_view text) {
        using limits = std::numeric_limits<T>;
        if constexpr (std::is_signed_v<T>) {
            if (auto v = parse_signed(text, limits::min(), limits::max())) return static_cast<T>(*v);
        } else {
            if (auto v = parse_unsigned(text, limits::max())) return static_cast<T>(*v);
        }
        return cmdline::unexpected(std::string());
    }
    // Decimal, usable at compile time (a record's initialiser becomes a default text).
    static constexpr std::string text(T v) {
        using U = std::make_unsigned_t<T>;
        const bool negative = v < 0;
        U magnitude = negative ? static_cast<U>(U{0} - static_cast<U>(v)) : static_cast<U>(v);
        std::string out;
        do {
            out.insert(out.begin(), static_cast<char>('0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) out.insert(out.begin(), '-');
        return out;
    }
};

}  // namespace traits_detail

template <> struct value_traits<std::uint8_t> : traits_detail::integer_traits<std::uint8_t> {};
template <> struct value_traits<std::uint16_t> : traits_detail::integer_traits<std::uint16_t> {};
template <> struct value_traits<std::uint32_t> : traits_detail::integer_traits<std::uint32_t> {};
template <> struct value_traits<std::uint64_t> : traits_detail::integer_traits<std::uint64_t> {};
template <> struct value_traits<std::int8_t> : traits_detail::integer_traits<std::int8_t> {};
template <> struct value_traits<std::int16_t> : traits_detail::integer_traits<std::int16_t> {};
template <> struct value_traits<std::int32_t> : traits_detail::integer_traits<std::int32_t> {};
template <> struct value_traits<std::int64_t> : traits_detail::integer_traits<std::int64_t> {};

template <>
struct value_traits<double> {
    static constexpr const ValueKind& kind = kinds::f64;
    static cmdline::expected<double, std::string> parse(std::string_view text) {
        if (auto v = parse_decimal(text)) return *v;
        return cmdline::unexpected(std::string());
    }
    // The shortest text that reads back as the same double.
    static std::string text(double v) {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, r.ptr);
    }
};

// ---- enumerations -------------------------------------------------------------------

template <class E>
struct EnumName {
    E value;
    std::string_view word;
    std::string_view help = {};
};

// The traits of a C++ enum from a constant table of its names.
template <const auto& Names>
struct enum_traits {
    using E = std::remove_cvref_t<decltype(Names[0].value)>;
    static constexpr auto words = [] {
        std::array<KindWord, std::size(Names)> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = {Names[i].word, Names[i].help};
        return out;
    }();
    static constexpr ValueKind kind{{KindId::one_of, kind_detail::object_tag<Names>()}, "one of", {},
                                    &kind_detail::check_word, ValueHint::listed, words, true};
    static CMDLINE_CONSTEXPR_EXPECTED cmdline::expected<E, std::string> parse(std::string_view text) {
        if (const auto* n = find(text)) return n->value;
        return cmdline::unexpected(std::string());
    }
    // The entry of a word; none when it names no value. Constant in every
    // standard, as the parse's result is not in C++20.
    static constexpr const EnumName<E>* find(std::string_view text) {
        for (const auto& n : Names) {
            if (n.word == text) return &n;
        }
        return nullptr;
    }
    // The value of the word at `index` of the kind's words.
    static constexpr E from_word(std::uint32_t index) { return Names[index].value; }
    static constexpr std::size_t word_count = std::size(Names);
    static constexpr std::string text(E v) {
        for (const auto& n : Names) {
            if (n.value == v) return std::string(n.word);
        }
        return {};
    }
};

// ---- the kind of a type -------------------------------------------------------------

template <class T>
concept SupportedValue = requires(std::string_view s, const T& t) {
    { value_traits<T>::parse(s) } -> std::same_as<cmdline::expected<T, std::string>>;
    { value_traits<T>::text(t) } -> std::convertible_to<std::string>;
} && (requires { { value_traits<T>::kind } -> std::convertible_to<const ValueKind&>; } ||
      requires { { value_traits<T>::expected } -> std::convertible_to<std::string_view>; });

namespace traits_detail {

// A parse that throws refuses the value, as a parse's error does: what the
// tool's type throws does not cross the parse, which throws nothing but an
// allocation's failure.
// Without exceptions (-fno-exceptions) a parse cannot throw: nothing to catch.
// The argument's own check, when it takes a value, is asked here of the
// value just parsed, so that the value is parsed once.
template <class T>
ValueFault check_by_parse(const ValueKind&, std::string_view text, std::string* why, ValueReading* out) {
#if defined(__cpp_exceptions)
    try {
#endif
        auto parsed = value_traits<T>::parse(text);
        if (parsed) {
            if (out) {
                out->value = Scalar::of_text();
                if (out->own != nullptr && out->own->on_value != nullptr) {
                    out->own_asked = true;
                    out->own_passed = false;
                    out->own_passed = out->own->on_value(ValueCell{text, out->value, {}}, &*parsed);
                }
            }
            return ValueFault::none;
        }
        if (why) *why = std::move(parsed.error());
#if defined(__cpp_exceptions)
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // What the own check threw refuses the value as its check: the kind took it.
        if (out && out->own_asked) return ValueFault::none;
        if (why && *e.what() != '\0') *why = e.what();
    } catch (...) {
        if (out && out->own_asked) return ValueFault::none;
    }
#endif
    return ValueFault::malformed;
}

// Checked at run time only: a user's parse need not be usable in a constant
// expression, so a constant definition's default of such a type is taken as is.
template <class T>
constexpr ValueFault check_user(const ValueKind& kind, std::string_view text, std::string* why, ValueReading* out) {
    if (std::is_constant_evaluated()) return ValueFault::none;
    return check_by_parse<T>(kind, text, why, out);
}

template <class T>
constexpr ValueHint hint_of() {
    if constexpr (requires { { value_traits<T>::hint } -> std::convertible_to<ValueHint>; })
        return value_traits<T>::hint;
    else return ValueHint::text;
}

// A value written back is the text of the value it reads as.
template <class T>
std::string text_by_parse(std::string_view text) {
    auto parsed = value_traits<T>::parse(text);
    return parsed ? std::string(value_traits<T>::text(*parsed)) : std::string(text);
}

template <class T>
constexpr bool takes_negative_numbers() {
    if constexpr (requires { { value_traits<T>::negative_numbers } -> std::convertible_to<bool>; })
        return value_traits<T>::negative_numbers;
    else return false;
}

template <class T>
inline constexpr ValueKind user_kind{{KindId::own, kind_detail::type_tag<T>()}, "a value of its own type",
                                     value_traits<T>::expected, &check_user<T>, hint_of<T>(), {}, false,
                                     &text_by_parse<T>, takes_negative_numbers<T>()};

}  // namespace traits_detail

// The kind whose texts a T is read from.
template <SupportedValue T>
constexpr const ValueKind& kind_of() {
    if constexpr (requires { value_traits<T>::kind; }) return value_traits<T>::kind;
    else return traits_detail::user_kind<T>;
}

// ---- cells ----------------------------------------------------------------------------

// The value of a cell as a T, from the scalar its kind read where T is a
// built-in scalar (a number, a boolean, a C++ enum with a table of names),
// else from its word through T's traits; none when it holds no T.
template <SupportedValue T>
std::optional<T> cell_value(const ValueCell& cell) {
    const Scalar& v = cell.value;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is(Scalar::Of::boolean)) return v.boolean();
        if (v.is(Scalar::Of::unsigned_integer)) return v.unsigned_integer() != 0;
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        if (v.is(Scalar::Of::unsigned_integer)) {
            if (v.unsigned_integer() > std::numeric_limits<T>::max()) return std::nullopt;
            return static_cast<T>(v.unsigned_integer());
        }
        if (v.is(Scalar::Of::boolean)) return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is(Scalar::Of::signed_integer)) {
            if (v.signed_integer() < std::numeric_limits<T>::min() || v.signed_integer() > std::numeric_limits<T>::max())
                return std::nullopt;
            return static_cast<T>(v.signed_integer());
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (v.is(Scalar::Of::real)) return v.real();
    } else if constexpr (requires(std::uint32_t i) { value_traits<T>::from_word(i); }) {
        if (v.is(Scalar::Of::word)) {
            if (v.word() >= value_traits<T>::word_count) return std::nullopt;
            return value_traits<T>::from_word(v.word());
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is(Scalar::Of::text)) return std::string(cell.raw);
    }
    // A cell filled by hand, or one whose value is its word.
    if (cell.raw.empty() && !v.is(Scalar::Of::text) && !v.is(Scalar::Of::none)) return std::nullopt;
    auto parsed = value_traits<T>::parse(cell.raw);
    if (!parsed) return std::nullopt;
    return std::optional<T>(std::move(*parsed));
}

// The cell a T is written as: its scalar where T is a built-in scalar, with
// no word (one is made from the scalar where it is needed); else its word,
// which `keep` keeps alive (a callable taking a std::string and giving back
// a std::string_view).
template <SupportedValue T, class Keep>
ValueCell cell_of(const T& value, Keep&& keep) {
    ValueCell cell;
    if constexpr (std::is_same_v<T, bool>) {
        cell.value = Scalar::of_boolean(value);
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        cell.value = Scalar::of_unsigned(value);
    } else if constexpr (std::is_integral_v<T>) {
        cell.value = Scalar::of_signed(value);
    } else if constexpr (std::is_same_v<T, double>) {
        cell.value = Scalar::of_real(value);
    } else if constexpr (requires(std::uint32_t i) { value_traits<T>::from_word(i); }) {
        cell.raw = keep(std::string(value_traits<T>::text(value)));
        for (std::uint32_t i = 0; i < value_traits<T>::word_count; ++i) {
            if (value_traits<T>::from_word(i) == value) cell.value = Scalar::of_word(i);
        }
    } else {
        cell.raw = keep(std::string(value_traits<T>::text(value)));
        cell.value = Scalar::of_text();
    }
    return cell;
}

namespace traits_detail {

template <class F>
struct check_argument;
template <class R, class A>
struct check_argument<R (*)(A)> {
    using type = std::remove_cvref_t<A>;
};

template <auto F>
bool check_value_of(const ValueCell& cell, const void* own) {
    using T = typename check_argument<decltype(F)>::type;
    if (own != nullptr) return F(*static_cast<const T*>(own));
    const std::optional<T> value = cell_value<T>(cell);
    return value.has_value() && F(*value);
}

}  // namespace traits_detail

// A tool's own check of a value as its type holds it, for Arg::check:
//   bool even(std::uint32_t n) { return n % 2 == 0; }
//   Arg::option("batch").value_kind(kinds::u32).check(cmdline::check_of<even>, "an even number")
// A number arrives as its kind read it, a value of the tool's own type as
// the kind's parse made it: neither is parsed again.
template <auto F>
inline constexpr OwnCheck check_of = OwnCheck::on(&traits_detail::check_value_of<F>);

}  // namespace cmdline
