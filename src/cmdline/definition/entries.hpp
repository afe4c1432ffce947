// SPDX-License-Identifier: MIT
// What a command offers on the command line: its own arguments and
// subcommands plus the generated ones (-h/--help on every command,
// -V/--version where a version is set, a `help` subcommand where there are
// subcommands). The generated entries are synthesized here only: the
// resolved table (table.hpp), which the parse, completion, help and unparse
// read, is built from these rules, and the definition check asks them too, so
// a user argument that takes one of their names wins the same way everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/lexicon.hpp"

namespace cmdline {

enum class Generated : std::uint8_t { none, help, version };

inline constexpr std::string_view help_flag_text = "Print help";
inline constexpr std::string_view version_flag_text = "Print version";
inline constexpr std::string_view help_subcommand_about = "Print this message or the help of the given subcommand(s)";

namespace generated_detail {

// Each generated flag in full, and with the name a user argument took left out.
inline constexpr Arg help_flags[] = {
    Arg::flag("help").long_name("help").short_name('h').help(help_flag_text),
    Arg::flag("help").long_name("help").help(help_flag_text),
    Arg::flag("help").short_name('h').help(help_flag_text),
};
inline constexpr Arg version_flags[] = {
    Arg::flag("version").long_name("version").short_name('V').help(version_flag_text),
    Arg::flag("version").long_name("version").help(version_flag_text),
    Arg::flag("version").short_name('V').help(version_flag_text),
};
inline constexpr Arg help_subcommand_args[] = {
    Arg::positional("command").action(Action::append).value_name("COMMAND").help(
        "Print help for the subcommand(s)"),
};

// The option of a tool that reads configuration files: more files to read,
// after the usual ones, each later one winning.
inline constexpr Arg config_files_arg = Arg::option("config")
                                            .long_name("config")
                                            .value_name("FILE")
                                            .value_kind(kinds::path)
                                            .action(Action::append)
                                            .global()
                                            .help("Read settings from FILE too, after the usual files (later files win)");

}  // namespace generated_detail

// The id and long name of the generated `--config <FILE>`.
inline constexpr std::string_view config_files_id = "config";

// The generated `help` subcommand. It takes the names of a subcommand path
// and answers with that command's help; it has no help flag of its own.
inline constexpr Command help_subcommand =
    Command("help").about(help_subcommand_about).args<generated_detail::help_subcommand_args>().help_flag(false);

// Which names of a generated flag a command keeps: a user argument that
// takes the long or the short name wins it. The generated flag is offered
// under whatever is left, and is gone only when both names are taken (which
// the definition check reports: say help_flag(false) to mean it).
enum class GeneratedNames : std::uint8_t { both, long_only, short_only, none };
constexpr GeneratedNames generated_names_left(const Command& command, std::string_view long_name, char short_name) {
    bool long_free = true;
    bool short_free = true;
    for (const Arg& a : command.args()) {
        if (a.is_positional()) continue;
        if (a.long_name() == long_name) long_free = false;
        if (a.short_name() == short_name) short_free = false;
    }
    if (long_free) return short_free ? GeneratedNames::both : GeneratedNames::long_only;
    return short_free ? GeneratedNames::short_only : GeneratedNames::none;
}

// The form a generated flag takes in `command` once the user's own
// arguments have taken what names they take: all its names, one of them, or
// none (also where the command has no such flag). Usable in constant
// expressions; it reads names, never compares addresses.
enum class GeneratedForm : std::uint8_t { absent, full, long_only, short_only };

constexpr std::string_view generated_long_name(Generated which) { return which == Generated::help ? "help" : "version"; }
constexpr char generated_short_name(Generated which) { return which == Generated::help ? 'h' : 'V'; }

constexpr bool offers(const Command& command, Generated which) {
    switch (which) {
        case Generated::help: return command.has_help_flag();
        case Generated::version: return !command.version().empty();
        case Generated::none: break;
    }
    return false;
}

// The position among `command`'s own arguments of the first option or flag
// with that long (or short) name; the argument count when none has it.
constexpr std::size_t user_long_slot(const Command& command, std::string_view long_name) {
    const auto args = command.args();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].is_positional() && !args[i].long_name().empty() && args[i].long_name() == long_name) return i;
    }
    return args.size();
}
// True when a name typed after "--" may clear `arg`: a negatable option or
// flag with a long name (the check refuses the negation on anything but a
// flag, yet the table and the check both read it from here).
constexpr bool has_negation(const Arg& arg) {
    return arg.is_negatable() && !arg.is_positional() && !arg.long_name().empty();
}

// How a name typed after "--" selects an argument: not at all, by its long
// name, or by its negation. The table's long-name lookup holds the same
// answer for every name; the check, which runs before there is a table, asks here.
enum class LongNameMatch : std::uint8_t { none, own, negation };
constexpr LongNameMatch match_long_name(const Arg& arg, std::string_view name) {
    if (arg.is_positional() || arg.long_name().empty()) return LongNameMatch::none;
    if (arg.long_name() == name) return LongNameMatch::own;
    if (has_negation(arg) && is_negation_of(name, arg.long_name())) return LongNameMatch::negation;
    return LongNameMatch::none;
}

constexpr std::size_t user_short_slot(const Command& command, char short_name) {
    const auto args = command.args();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].is_positional() && args[i].short_name() != 0 && args[i].short_name() == short_name) return i;
    }
    return args.size();
}

constexpr GeneratedForm generated_form(const Command& command, Generated which) {
    if (!offers(command, which)) return GeneratedForm::absent;
    switch (generated_names_left(command, generated_long_name(which), generated_short_name(which))) {
        case GeneratedNames::both: return GeneratedForm::full;
        case GeneratedNames::long_only: return GeneratedForm::long_only;
        case GeneratedNames::short_only: return GeneratedForm::short_only;
        case GeneratedNames::none: break;
    }
    return GeneratedForm::absent;
}

// The generated flag `which` in one of its present forms.
constexpr const Arg& generated_arg(Generated which, GeneratedForm form) {
    const Arg(&variants)[3] = which == Generated::help ? generated_detail::help_flags : generated_detail::version_flags;
    switch (form) {
        case GeneratedForm::long_only: return variants[1];
        case GeneratedForm::short_only: return variants[2];
        default: return variants[0];
    }
}

// True when `command` has the generated `help` subcommand: it has
// subcommands and none of them answers to "help".
constexpr bool has_help_subcommand(const Command& command) {
    if (!command.has_subcommands()) return false;
    for (const Command& sub : command.subcommands()) {
        if (sub.answers_to(help_subcommand.name())) return false;
    }
    return true;
}

}  // namespace cmdline
