// SPDX-License-Identifier: MIT
// Where a value may stand as a word of its own, and what the scan takes
// there: every reader that must know whether a word would be read as that
// value (the scan itself, completion filtering candidates and writing file
// names, unparse writing a positional) asks here rather than judge the word
// again.
#pragma once

#include <cstdint>
#include <string_view>

#include "cmdline/definition/table_view.hpp"
#include "cmdline/definition/value_kind.hpp"

namespace cmdline {

// True when a digit is a short name where `command`'s words are read: its
// own, or a global option's of a command above it. "-5" then names that
// option, never a number below zero.
bool digit_names_option(const TableView& table, std::uint32_t command);

// True when `word`, which reads as an option, is still a value of `kind`
// read in `command`: it has negative-number form, the kind takes such
// numbers, and no digit there is a short name; or it is "-inf", "-nan" or
// "-infinity" where a decimal stands and its first letter is no short name
// there (the kind then refuses it as the value it is).
bool reads_as_negative_value(const TableView& table, std::uint32_t command, const ValueKind& kind,
                             std::string_view word);

// The place of a value read in `command`. The default place takes any
// word: a trailing list's, or a word after "--" where no subcommand may come.
struct ValuePlace {
    std::uint32_t command = no_index;
    const ValueKind* kind = nullptr;  // what the value is; a negative number is taken where it allows one
    bool options_read = false;        // a word that reads as an option is one here
    bool subcommand_may_come = false;  // a word naming one of `command`'s subcommands is that subcommand

    // True when the scan takes `word`, read here, as the value.
    bool takes(const TableView& table, std::string_view word) const;
};

}  // namespace cmdline
