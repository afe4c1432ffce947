// What a command offers on the command line: its own arguments and
// subcommands plus the generated ones (-h/--help on every command,
// -V/--version where a version is set, a `help` subcommand where there are
// subcommands). The parse, the suggestions, help and every later consumer
// reach a command's entries through these functions only, so the generated
// entries are synthesized in one place and a user argument that takes one of
// their names wins the same way everywhere.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cmdline/definition/arg.hpp"
#include "cmdline/definition/command.hpp"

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

}  // namespace generated_detail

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

// The generated flags of `command` as they stand after the user's own
// arguments: null where absent or where user arguments took both names.
struct GeneratedFlags {
    const Arg* help = nullptr;
    const Arg* version = nullptr;
};
GeneratedFlags generated_flags(const Command& command);

// An option or flag found by name: a user argument, or a generated flag.
struct OptionMatch {
    const Arg* arg = nullptr;
    Generated generated = Generated::none;
    explicit operator bool() const { return arg != nullptr; }
};
OptionMatch find_long_option(const Command& command, std::string_view name);
OptionMatch find_short_option(const Command& command, char name);

// A subcommand found by name or alias: a defined one, or the generated `help`.
struct SubcommandEntry {
    const Command* command = nullptr;
    std::uint32_t index = 0;  // position among the subcommands; one past the defined ones for `help`
    explicit operator bool() const { return command != nullptr; }
};
SubcommandEntry find_subcommand_entry(const Command& command, std::string_view word);

// True when `command` has the generated `help` subcommand.
bool has_help_subcommand(const Command& command);

// The subcommand at `index` as find_subcommand_entry numbers them.
const Command* subcommand_at(const Command& command, std::uint32_t index);

// Calls `fn(const Arg&, Generated)` for each option and flag of `command` in
// listing order: the user's, then the generated ones.
template <class Fn>
void for_each_option(const Command& command, Fn&& fn) {
    for (const Arg& a : command.args()) {
        if (!a.is_positional()) fn(a, Generated::none);
    }
    const GeneratedFlags g = generated_flags(command);
    if (g.help) fn(*g.help, Generated::help);
    if (g.version) fn(*g.version, Generated::version);
}

// Calls `fn(const Command&, std::string_view name)` for each name under which
// a subcommand of `command` may be offered: visible subcommands with their
// visible aliases, in definition order, then the generated `help`.
template <class Fn>
void for_each_visible_subcommand_name(const Command& command, Fn&& fn) {
    for (const Command& sub : command.subcommands()) {
        if (sub.is_hidden()) continue;
        fn(sub, sub.name());
        for (const Alias& a : sub.aliases()) {
            if (!a.hidden) fn(sub, a.name);
        }
    }
    if (has_help_subcommand(command)) fn(help_subcommand, help_subcommand.name());
}

// Calls `fn(const Arg& declarer, const Arg& other)` for each conflict
// declared among the arguments of `command`, in definition order. A conflict
// binds both ways: whoever checks or avoids one reads it from here.
template <class Fn>
void for_each_conflict(const Command& command, Fn&& fn) {
    for (const Arg& arg : command.args()) {
        for (std::string_view other_id : arg.conflicts()) {
            if (const Arg* other = command.find_arg(other_id)) fn(arg, *other);
        }
    }
}

}  // namespace cmdline

namespace cmdline {

// The command a path of subcommand indices leads to from `root`, and its
// invocation ("prog sub sub"); null when the path does not fit the definition.
struct ResolvedCommand {
    const Command* command = nullptr;
    std::string text;
};
ResolvedCommand resolve_path(const Command& root, std::span<const std::uint32_t> path);

}  // namespace cmdline
