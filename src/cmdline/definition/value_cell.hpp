// SPDX-License-Identifier: MIT
// A value as every layer holds it once its word is read: the raw word (what
// messages quote and what is written back byte for byte), the scalar its
// kind read it as (so that ranges, a tool's check, conversion and the way
// back never parse the word again) and where it came from.
//
// A source that has typed values (a configuration file's integers, a JSON
// call's booleans, a counted flag's count) fills the scalar itself and may
// leave the word empty: the word is then made from the scalar where one is
// needed (value_text, value_kind.hpp).
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cmdline {

struct FileOrigin;

enum class ValueSource : std::uint8_t { absent, command_line, default_value, environment, file };

// Where a value of a JSON call (agent/call.hpp) stands: the call's source
// ("the environment variable NOTES_CALL", "standard input", a file's name)
// and the value's JSON pointer ("/limit", "/text/2").
struct CallOrigin {
    std::string_view source;
    std::string_view pointer;
};

// Where a value came from: its source and, for the command line, the
// position of its word in the argument vector (the program name is 0); for
// a file, its name, key, line and column (parse/file_values.hpp), which the
// results keep alive; for a JSON call, its JSON pointer.
struct ValueOrigin {
    static constexpr std::uint32_t no_word = static_cast<std::uint32_t>(-1);
    ValueSource source = ValueSource::absent;
    std::uint32_t word = no_word;
    const FileOrigin* file = nullptr;
    // A value a JSON call gave: the command line's source, with no word.
    const CallOrigin* call = nullptr;
};

// The words of a boolean, read and written here only.
constexpr std::string_view boolean_word(bool value) { return value ? "true" : "false"; }
constexpr std::optional<bool> read_boolean_word(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

// What a built-in kind reads a word as: a small closed variant. A text, a
// path and a value of a tool's own type are their word (`text`); `none` is a
// cell not yet read.
class Scalar {
public:
    enum class Of : std::uint8_t { none, boolean, unsigned_integer, signed_integer, real, word, text };

    constexpr Scalar() : unsigned_(0) {}
    static constexpr Scalar of_boolean(bool v) {
        Scalar s;
        s.of_ = Of::boolean;
        s.unsigned_ = v ? 1 : 0;
        return s;
    }
    static constexpr Scalar of_unsigned(std::uint64_t v) {
        Scalar s;
        s.of_ = Of::unsigned_integer;
        s.unsigned_ = v;
        return s;
    }
    static constexpr Scalar of_signed(std::int64_t v) {
        Scalar s;
        s.of_ = Of::signed_integer;
        s.signed_ = v;
        return s;
    }
    static constexpr Scalar of_real(double v) {
        Scalar s;
        s.of_ = Of::real;
        s.real_ = v;
        return s;
    }
    // The position of an enumeration's word among its kind's words.
    static constexpr Scalar of_word(std::uint32_t index) {
        Scalar s;
        s.of_ = Of::word;
        s.unsigned_ = index;
        return s;
    }
    static constexpr Scalar of_text() {
        Scalar s;
        s.of_ = Of::text;
        return s;
    }

    constexpr Of of() const { return of_; }
    constexpr bool is(Of of) const { return of_ == of; }
    // Each is meaningful for its own alternative only.
    constexpr bool boolean() const { return unsigned_ != 0; }
    constexpr std::uint64_t unsigned_integer() const { return unsigned_; }
    constexpr std::int64_t signed_integer() const { return signed_; }
    constexpr double real() const { return real_; }
    constexpr std::uint32_t word() const { return static_cast<std::uint32_t>(unsigned_); }

    // The same value: a double by its bits, so that 0 and -0 (which are
    // written apart) differ.
    friend constexpr bool operator==(const Scalar& a, const Scalar& b) {
        if (a.of_ != b.of_) return false;
        switch (a.of_) {
            case Of::none:
            case Of::text: return true;
            case Of::signed_integer: return a.signed_ == b.signed_;
            case Of::real: return std::bit_cast<std::uint64_t>(a.real_) == std::bit_cast<std::uint64_t>(b.real_);
            default: return a.unsigned_ == b.unsigned_;
        }
    }

private:
    Of of_ = Of::none;
    union {
        std::uint64_t unsigned_;
        std::int64_t signed_;
        double real_;
    };
};

// One value: its word, what its kind read it as, and its origin.
struct ValueCell {
    std::string_view raw;
    Scalar value;
    ValueOrigin origin;
};

}  // namespace cmdline
