// SPDX-License-Identifier: MIT
#include "cmdline/parse/value_place.hpp"

#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/lexicon.hpp"

namespace cmdline {

bool digit_names_option(const TableView& table, std::uint32_t command) {
    for (std::uint32_t at = command; at != no_index; at = table.command(at).parent) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::uint32_t r = table.lookup_short(at, digit);
            if (r == no_index) continue;
            const ArgRow& row = table.row(r);
            // Below its own command only a global option is found.
            if (at == command || row.reaches_below()) return true;
        }
    }
    return false;
}

bool reads_as_negative_value(const TableView& table, std::uint32_t command, const ValueKind& kind,
                             std::string_view word) {
    return takes_negative_number(kind, word) && !digit_names_option(table, command);
}

bool ValuePlace::takes(const TableView& table, std::string_view word) const {
    if (options_read && reads_as_option(word))
        return kind != nullptr && reads_as_negative_value(table, command, *kind, word);
    return !subcommand_may_come || table.lookup_subcommand(command, word) == no_index;
}

}  // namespace cmdline
