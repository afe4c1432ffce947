// SPDX-License-Identifier: MIT
// The inverse of the parse: from results back to an argument vector that
// parses to the same values. The words are chosen with the scan's own lexical
// rules (scan.hpp), so a value that would read as an option is placed where
// the scan takes it as a value.
//
// The canonical form, for each command from the root down:
//   - its options first, in definition order, each as one word
//     `--name=value` (`-c=value` when it has only a short name), so a value
//     that is empty or starts with '-' needs nothing special; a list option
//     gives one such word per value;
//   - its flags only when given and true, as `--name` (or `-c`), a
//     negatable one given off as its negation (`--no-name`); a counted
//     flag once per count; a value read from the environment or a
//     configuration file as if given;
//     a global argument with the command that declares it;
//   - then its positionals in definition order. A value taken from the
//     definition's default is left out, unless a later positional is written;
//     the first positional word that would read as an option (or, where a
//     subcommand may come next, as a subcommand name), and every word after
//     it, comes after `--`. Once a trailing list has started the scan takes
//     every word as one of its values, so its later words are written as they
//     are;
//   - then the chosen subcommand's name and its own words;
//   - a command that answers an empty command line with its help, and would
//     get no words, gets a lone `--`.
// Numbers are written in decimal from their value; texts and paths byte for
// byte.
#pragma once

#include "cmdline/expected.hpp"
#include <string>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/file_settings.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/parse/matches.hpp"
#include "cmdline/parse/validate.hpp"

namespace cmdline {

// The words of `matches`, parsed or built by hand against `root`; element 0 is
// the root's name. Results no argument vector can carry are an
// unrepresentable_value error naming the argument: a value holding a NUL
// byte, a positional left out before a given one (or given after a list), an
// option with no name, positionals and a subcommand both given, and a value
// given on the command line that no word can say where a variable or a file
// could set the argument (a flag off without a negation, a count of 0, an
// empty list: results built from a record hold such values), since the words
// left out would take what those say. The same values from a variable or a
// file are left to it. A subcommand
// the definition lacks is an unrecognised_subcommand error. Requirements,
// conflicts and groups are not checked: words for results breaking them are
// words the parse refuses.
// The words are read from the root's resolved table; given the bare
// definition, it is resolved first.
cmdline::expected<std::vector<std::string>, Error> unparse(const TableView& table, const Matches& matches);
cmdline::expected<std::vector<std::string>, Error> unparse(const Command& root, const Matches& matches);

}  // namespace cmdline
