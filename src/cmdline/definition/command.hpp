// SPDX-License-Identifier: MIT
// Declarative description of a command: its texts, arguments, groups,
// settings and subcommands, built with a chain of setters.
//
// A Command is a small literal value. Arguments, aliases, groups and
// subcommands are all views over tables of static storage (`constexpr`
// arrays, passed as template arguments so nothing else is accepted), so a
// whole command tree can be constant data: building a definition costs
// nothing and no reference into it dangles.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cmdline/definition/arg.hpp"

namespace cmdline {

// How deeply subcommands may nest: a parse follows (and an error names) a
// path of at most this many subcommands; the definition check enforces it.
inline constexpr std::size_t max_command_depth = 16;

// Reads a tool's configuration files into values for its arguments; the
// parse calls it (parse/file_values.hpp). A library of its own provides one
// (cmdline::config), so the engine needs no file format of its own.
struct FileRequest;
using FileReader = void (*)(FileRequest& request);

struct Alias {
    std::string_view name;
    bool hidden = true;
};

// Every declared fact of a command, as one plain value: Command holds one
// and sets it, the walk copies it whole into the resolved row (CommandRow
// derives from it) before it judges the rules. A new command fact is a
// member here, its setter and its rule in the walk. The command's tables
// (arguments, aliases, groups, subcommands) are no facts of it: the walk
// resolves them into rows of their own, and a row never points back into
// the definition.
struct CommandFacts {
    std::string_view name;
    std::string_view about;
    std::string_view long_about;
    std::string_view version;  // empty when it has none
    // The root of a tool that reads configuration files: its reader.
    FileReader file_reader = nullptr;
    bool hidden = false;
    bool help_when_empty = false;      // nothing after its name answers with its help
    bool subcommand_required = false;  // words but no subcommand chosen is an error
    // Whether config_files was called: what the definition's check reads, as
    // a sanitized build cannot compare a function's address with null at
    // compile time.
    bool reads_files = false;
    bool help_flag = true;        // the generated -h/--help flag
    bool agent_interface = true;  // <NAME>_GENERATE=schema, <NAME>_CALL, <NAME>_MCP
};

class Command {
    // Defined before its callers: clang evaluates a constant expression only
    // through functions defined above it.
    template <class Change>
    constexpr Command with(Change change) const {
        Command c = *this;
        change(c.facts_);
        return c;
    }

public:
    constexpr Command() = default;
    constexpr explicit Command(std::string_view name) { facts_.name = name; }

    [[nodiscard]] constexpr Command about(std::string_view text) const { return with([&](CommandFacts& f) { f.about = text; }); }
    [[nodiscard]] constexpr Command long_about(std::string_view text) const {
        return with([&](CommandFacts& f) { f.long_about = text; });
    }
    // Only a command with a version gets the generated -V/--version flag.
    [[nodiscard]] constexpr Command version(std::string_view text) const {
        return with([&](CommandFacts& f) { f.version = text; });
    }
    [[nodiscard]] constexpr Command hidden(bool on = true) const { return with([&](CommandFacts& f) { f.hidden = on; }); }
    // Tables are taken by reference to an object of static storage (a
    // namespace-scope or `static constexpr` array), never from a value that
    // may go away: a definition cannot view a table that is gone.
    template <const auto& Table>
    [[nodiscard]] constexpr Command aliases() const {
        Command c = *this;
        c.aliases_ = std::span<const Alias>(Table);
        return c;
    }
    template <const auto& Table>
    [[nodiscard]] constexpr Command args() const {
        Command c = *this;
        c.args_ = std::span<const Arg>(Table);
        return c;
    }
    template <const auto& Table>
    [[nodiscard]] constexpr Command groups() const {
        Command c = *this;
        c.groups_ = std::span<const ArgGroup>(Table);
        return c;
    }
    template <const auto& Table>
    [[nodiscard]] constexpr Command subcommands() const {
        const std::span<const Command> table(Table);
        Command c = *this;
        c.subcommands_ = table.data();
        c.subcommand_count_ = table.size();
        return c;
    }
    // Nothing at all after this command's name answers with its help.
    [[nodiscard]] constexpr Command help_when_empty(bool on = true) const {
        return with([&](CommandFacts& f) { f.help_when_empty = on; });
    }
    // Words but no subcommand chosen is an error.
    [[nodiscard]] constexpr Command subcommand_required(bool on = true) const {
        return with([&](CommandFacts& f) { f.subcommand_required = on; });
    }
    // On the root: the tool reads configuration files through `reader`
    // (cmdline::toml_files): the root gets a global, repeatable `--config
    // <FILE>`, and every option and flag a key of the files.
    [[nodiscard]] constexpr Command config_files(FileReader reader) const {
        return with([&](CommandFacts& f) {
            f.file_reader = reader;
            f.reads_files = true;
        });
    }
    // Off: the command gets no generated -h/--help flag.
    [[nodiscard]] constexpr Command help_flag(bool on) const { return with([&](CommandFacts& f) { f.help_flag = on; }); }
    // On the root: whether the tool answers agents (<NAME>_GENERATE=schema,
    // <NAME>_CALL, <NAME>_MCP); on by default. Where it is on, the check
    // holds each visible command path to a name the protocol can carry.
    [[nodiscard]] constexpr Command agent_interface(bool on) const {
        return with([&](CommandFacts& f) { f.agent_interface = on; });
    }

    // Every fact at once, as the walk copies them into the resolved row.
    constexpr const CommandFacts& facts() const { return facts_; }
    constexpr std::string_view name() const { return facts_.name; }
    constexpr std::string_view about() const { return facts_.about; }
    constexpr std::string_view long_about() const { return facts_.long_about; }
    constexpr std::string_view version() const { return facts_.version; }
    constexpr bool is_hidden() const { return facts_.hidden; }
    constexpr std::span<const Alias> aliases() const { return aliases_; }
    constexpr std::span<const Arg> args() const { return args_; }
    constexpr std::span<const ArgGroup> groups() const { return groups_; }
    constexpr std::span<const Command> subcommands() const { return {subcommands_, subcommand_count_}; }
    constexpr bool has_subcommands() const { return subcommand_count_ != 0; }
    constexpr bool is_help_when_empty() const { return facts_.help_when_empty; }
    constexpr bool is_subcommand_required() const { return facts_.subcommand_required; }
    constexpr bool has_help_flag() const { return facts_.help_flag; }
    constexpr bool has_agent_interface() const { return facts_.agent_interface; }
    constexpr FileReader file_reader() const { return facts_.file_reader; }
    // Whether config_files was called (see CommandFacts::reads_files).
    constexpr bool reads_files() const { return facts_.reads_files; }

    // Exact match on the name or any alias, hidden or not.
    constexpr bool answers_to(std::string_view word) const {
        if (word == facts_.name) return true;
        for (const Alias& a : aliases_) {
            if (a.name == word) return true;
        }
        return false;
    }

private:
    CommandFacts facts_;
    std::span<const Arg> args_;
    std::span<const Alias> aliases_;
    std::span<const ArgGroup> groups_;
    const Command* subcommands_ = nullptr;
    std::size_t subcommand_count_ = 0;
};

}  // namespace cmdline
