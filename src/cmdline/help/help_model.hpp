// SPDX-License-Identifier: MIT
// What a command's help says, as data: built from the rows of the resolved
// table and rendered by any renderer (the terminal one in help.hpp; a manual
// page or a Markdown reference read the same model). The rows already hold
// every argument's spellings, the generated flags in the form the command
// keeps them, the visible subcommand names and the group members, so help
// derives none of that again. Hidden subcommands and hidden aliases never
// enter it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/entries.hpp"
#include "cmdline/definition/spelling.hpp"
#include "cmdline/definition/table.hpp"

namespace cmdline {

// Where a usage line puts the subcommand.
enum class SubcommandUsage : std::uint8_t {
    same_line,      // "prog [OPTIONS] [COMMAND]"
    // A subcommand lifts the command's requirements: its own line, with the
    // options ("prog <ID>" then "prog [OPTIONS] <COMMAND>").
    own_line,
    // The command's arguments exclude subcommands: its own line, alone
    // ("prog [OPTIONS]" then "prog <COMMAND>").
    own_line_alone,
};

struct UsageModel {
    std::string path;                          // "prog sub"
    bool has_options = false;                  // " [OPTIONS]": an option may be left out
    std::vector<std::string> required_options; // "--mailbox <MAILBOX>"
    std::vector<std::string> required_groups;  // "<--json|--short>": one of the members is required
    std::vector<std::string> positionals;      // "<ID>", "[MODE]", "[ARGS]..."
    bool has_subcommands = false;
    bool subcommand_required = false;          // "<COMMAND>" rather than "[COMMAND]"
    SubcommandUsage subcommand_usage = SubcommandUsage::same_line;
};

struct SubcommandHelp {
    std::string_view name;
    std::string_view about;
    std::vector<std::string_view> visible_aliases;
    bool generated = false;  // the generated `help`
};

// A relation of an argument as its help notes it: "[requires: --format]",
// "[required unless: --id]", "[exclusive]" (a label alone).
struct RelationNote {
    std::string_view label;
    std::string text;
};

// One argument as help shows it: its row's facts (the help text without
// its closing blanks) and what help makes of them. Plain data: renderers
// read this alone, never the definition it came from (the views point at
// the definition's texts, which outlive the model).
struct ArgumentHelp : ArgFacts {
    Generated generated = Generated::none;
    std::string display_name;    // "<ID>", "[FILES]...", "--timeout <MS>"
    std::string shown_value_name;  // "ID", "MS"; what help shows in <...>; empty for a flag
    std::string_view default_text;
    bool shows_default = false;  // a default worth a "[default: X]" note (not on flags)
    std::span<const KindWord> possible_values;  // an enumeration's words, for a "[possible values: ...]" note
    std::string config_key;      // the key a configuration file sets it by, for a "[config: list.limit]" note
    std::string range;           // "1..=64", for a "[range: 1..=64]" note; empty when none
    std::string_view expects;    // what the tool's own check takes, for an "[expects: an even number]" note
    std::vector<RelationNote> relation_notes;  // what it requires, waits on, overrides or defaults to, last
};

// What the argument's tag is spelled from (write_option_tag in spelling.hpp).
OptionTag option_tag(const ArgumentHelp& argument);

// The notes after an argument's help, in this order: "[env: X]", "[config: list.limit]",
// "[default: X]", "[range: 1..=64]", "[expects: an even number]", "[possible values: a, b, c]",
// then its relations ("[requires: --format]");
// none when none applies. Each is one piece: help breaks a line between two
// notes, and inside one only when it is wider than a line.
std::vector<std::string> argument_note_pieces(const ArgumentHelp& argument);
// The same notes as one text, separated by blanks.
std::string argument_notes(const ArgumentHelp& argument);

struct HelpModel {
    std::string_view name;
    std::string_view about;       // the long about when there is one, else the about
    std::string_view short_about; // the one-line about
    std::string_view version;
    UsageModel usage;
    std::vector<SubcommandHelp> subcommands;  // in definition order, `help` last
    std::vector<ArgumentHelp> positionals;    // in definition order
    std::vector<ArgumentHelp> options;        // user options, then generated flags
    std::vector<ArgumentHelp> global_options; // global ones of the commands above, from the root down
};

// The help of the command at `command` in `table`; `path` is its full
// invocation, e.g. "prog sub". Global options of the commands above are
// found through each command's parent.
HelpModel build_help_model(const TableView& table, std::uint32_t command, std::string_view path);
// The usage part alone, as an error's display context needs it.
UsageModel build_usage_model(const TableView& table, std::uint32_t command, std::string_view path);
// The usage line of an error about the words given: the command's required
// arguments and groups with the arguments `rows` names (rows of the table,
// those of other commands ignored) in the form that requires them, and a
// subcommand only where one is required. No "[OPTIONS]".
UsageModel build_usage_model(const TableView& table, std::uint32_t command, std::string_view path,
                             std::span<const std::uint32_t> rows);

// The same for a command taken as the root of its own tree (no commands
// above it): its table is resolved for the call.
HelpModel build_help_model(const Command& command, std::string_view path);
UsageModel build_usage_model(const Command& command, std::string_view path);

// True when the command at `command` is listed: neither it nor a command
// above it is hidden (the generated `help` is listed). The documents of a
// whole tool (the manual, the reference, the configuration template)
// describe these alone.
bool listed_command(const TableView& table, std::uint32_t command);

// The usage line without a heading: "prog sub [OPTIONS] <ID> [COMMAND]".
// Where the subcommand has a line of its own, the lines are joined by a
// line break and as many blanks as "Usage: " has, so that they line up
// under the heading.
std::string usage_line(const UsageModel& usage);

}  // namespace cmdline
