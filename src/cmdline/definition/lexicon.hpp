// SPDX-License-Identifier: MIT
// What a command-line word looks like to the scan, and the names a
// definition may give so that the scan reads them back. The names are
// judged by the same functions that read the words, so the definition check
// and the parse cannot disagree about a name. Everything here is usable in
// constant expressions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

// ---- word shapes -----------------------------------------------------------

enum class WordKind : std::uint8_t {
    terminator,     // "--": every later word is a positional value
    long_option,    // "--name" or "--name=value"
    short_cluster,  // "-abc", "-c5", "-c=5"
    plain,          // anything else, including "-" and ""
};

struct ClassifiedWord {
    WordKind kind = WordKind::plain;
    std::string_view name;                  // long: the name; short: the letters after '-'
    std::optional<std::string_view> value;  // long: the text after the first '='
};

// Separates a long option's name from a value written in the same word
// ("--name=value"), and a short option from one in its cluster ("-c=5").
inline constexpr char attached_value_separator = '=';

// The word after which every word is a positional value.
inline constexpr std::string_view terminator_word = "--";

// A long option from the text after its "--" (never empty: "--" alone is the terminator).
constexpr ClassifiedWord classify_long_body(std::string_view body) {
    const std::size_t eq = body.find(attached_value_separator);
    if (eq == std::string_view::npos) return {WordKind::long_option, body, std::nullopt};
    return {WordKind::long_option, body.substr(0, eq), body.substr(eq + 1)};
}

// How a word reads while options are still recognised.
constexpr ClassifiedWord classify(std::string_view word) {
    if (word.size() < 2 || word[0] != '-') return {WordKind::plain, {}, std::nullopt};
    if (word[1] != '-') return {WordKind::short_cluster, word.substr(1), std::nullopt};
    if (word == terminator_word) return {WordKind::terminator, {}, std::nullopt};
    return classify_long_body(word.substr(2));
}

// A word that the scan would not take as the value of an option written
// before it, nor as a positional before "--": it would read as an option,
// unless it is a negative number where a number that may be negative stands.
constexpr bool reads_as_option(std::string_view word) { return classify(word).kind != WordKind::plain; }

// "-5", "-0.5", "-.5", "-1e3": a word that reads as a short option but may
// also be meant as a number below zero.
constexpr bool has_negative_number_form(std::string_view word) {
    return classify(word).kind == WordKind::short_cluster && is_decimal_form(word);
}

// True when `word` has negative-number form where a value of `kind`, a kind
// whose values may be below zero, stands. The form decides, not the kind's
// check: "-2147483649" for a 32-bit integer is a value out of range, not a
// missing one. (A text kind would take it too, but a word led by '-' there is
// far likelier a mistyped option than a value.)
constexpr bool takes_negative_number(const ValueKind& kind, std::string_view word) {
    return kind.negative_numbers && has_negative_number_form(word);
}

// ---- names the scan reads back ----------------------------------------------

// A byte no name may hold: a blank or a control byte. A name holding one
// reads back from a single word, but cannot be typed or shown as one.
constexpr bool is_blank_or_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

constexpr bool has_blank_or_control(std::string_view name) {
    for (char c : name) {
        if (is_blank_or_control(c)) return true;
    }
    return false;
}

// A long name the scan reads back from "--NAME" and "--NAME=VALUE": the
// text after "--" is that name, with no value. A leading '-' would read
// back too ("---x"), but three dashes read as a typo, so no name has one.
constexpr bool is_readable_long_name(std::string_view name) {
    if (name.empty() || name.front() == '-' || has_blank_or_control(name)) return false;
    const ClassifiedWord read = classify_long_body(name);
    return read.name == name && !read.value;
}

// What a long option is typed with before its name.
inline constexpr std::string_view long_option_prefix = "--";

// A negatable flag is cleared by its long name with this before it:
// "--no-colour" clears "--colour". The table's long-name lookup finds a
// negation as a name of its own; the check and the spellings build it from here.
inline constexpr std::string_view negation_prefix = "no-";

// True when `name`, typed after "--", is the negation of the long name `long_name`.
constexpr bool is_negation_of(std::string_view name, std::string_view long_name) {
    return name.size() == negation_prefix.size() + long_name.size() && name.starts_with(negation_prefix) &&
           name.substr(negation_prefix.size()) == long_name;
}

// A short name the scan reads back from "-N", alone or in a cluster: "-N"
// is a cluster of that one letter, and the letter is not the separator a
// cluster may put between an option and its value ("-m=text").
constexpr bool is_readable_short_name(char c) {
    if (is_blank_or_control(c) || static_cast<unsigned char>(c) >= 0x80 || c == attached_value_separator)
        return false;
    const char word[2] = {'-', c};
    const ClassifiedWord read = classify(std::string_view(word, 2));
    return read.kind == WordKind::short_cluster && read.name == std::string_view(&c, 1);
}

// A subcommand name or alias a command line can hold as one word that is
// not an option. "-" reads as plain too, but stands for standard input by
// convention, so no name starts with '-'.
constexpr bool is_readable_subcommand_name(std::string_view name) {
    return !name.empty() && !reads_as_option(name) && name != "-" && !has_blank_or_control(name);
}

}  // namespace cmdline
