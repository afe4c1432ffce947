// SPDX-License-Identifier: MIT
#include "cmdline/parse/value_place.hpp"

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/lexicon.hpp"

namespace cmdline {
namespace {

// True when `name` is a short name where `command`'s words are read: its
// own, or a global option's of a command above it (below its own command
// only a global option is found).
bool names_option(const TableView& table, std::uint32_t command, char name) {
    for (std::uint32_t at = command; at != no_index; at = table.command(at).parent) {
        const std::uint32_t r = table.lookup_short(at, name);
        if (r != no_index && (at == command || table.row(r).reaches_below())) return true;
    }
    return false;
}

bool equals_folded(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// "-inf", "-infinity", "-nan", in any case: what a user writes for a double
// below zero that is no finite number. The decimal kind takes none of them,
// but where a decimal stands one is meant as its value, and refused as that.
bool has_negative_non_finite_form(std::string_view word) {
    if (word.size() < 2 || word[0] != '-') return false;
    const std::string_view rest = word.substr(1);
    return equals_folded(rest, "inf") || equals_folded(rest, "infinity") || equals_folded(rest, "nan");
}

}  // namespace

bool digit_names_option(const TableView& table, std::uint32_t command) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (names_option(table, command, digit)) return true;
    }
    return false;
}

bool reads_as_negative_value(const TableView& table, std::uint32_t command, const ValueKind& kind,
                             std::string_view word) {
    if (takes_negative_number(kind, word)) return !digit_names_option(table, command);
    // "-inf" is a cluster only where its first letter names an option.
    return kind.identity.id == KindId::f64 && has_negative_non_finite_form(word) &&
           !names_option(table, command, word[1]);
}

bool ValuePlace::takes(const TableView& table, std::string_view word) const {
    if (options_read && reads_as_option(word))
        return kind != nullptr && reads_as_negative_value(table, command, *kind, word);
    return !subcommand_may_come || table.lookup_subcommand(command, word) == no_index;
}

}  // namespace cmdline
