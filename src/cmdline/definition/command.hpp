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

class Command {
public:
    constexpr Command() = default;
    constexpr explicit Command(std::string_view name) : name_(name) {}

    [[nodiscard]] constexpr Command about(std::string_view text) const { Command c = *this; c.about_ = text; return c; }
    [[nodiscard]] constexpr Command long_about(std::string_view text) const { Command c = *this; c.long_about_ = text; return c; }
    // Only a command with a version gets the generated -V/--version flag.
    [[nodiscard]] constexpr Command version(std::string_view text) const { Command c = *this; c.version_ = text; return c; }
    [[nodiscard]] constexpr Command hidden(bool on = true) const { Command c = *this; c.hidden_ = on; return c; }
    // Tables are taken by reference to an object of static storage (a
    // namespace-scope or `static constexpr` array), never from a value that
    // may go away: a definition cannot view a table that is gone.
    template <const auto& Table>
    [[nodiscard]] constexpr Command aliases() const { Command c = *this; c.aliases_ = std::span<const Alias>(Table); return c; }
    template <const auto& Table>
    [[nodiscard]] constexpr Command args() const {
        Command c = *this;
        c.args_ = std::span<const Arg>(Table);
        return c;
    }
    template <const auto& Table>
    [[nodiscard]] constexpr Command groups() const { Command c = *this; c.groups_ = std::span<const ArgGroup>(Table); return c; }
    template <const auto& Table>
    [[nodiscard]] constexpr Command subcommands() const {
        const std::span<const Command> table(Table);
        Command c = *this;
        c.subcommands_ = table.data();
        c.subcommand_count_ = table.size();
        return c;
    }
    // Nothing at all after this command's name answers with its help.
    [[nodiscard]] constexpr Command help_when_empty(bool on = true) const { Command c = *this; c.help_when_empty_ = on; return c; }
    // Words but no subcommand chosen is an error.
    [[nodiscard]] constexpr Command subcommand_required(bool on = true) const {
        Command c = *this;
        c.subcommand_required_ = on;
        return c;
    }
    // A single-value option or flag given again keeps its last value,
    // rather than being an argument conflict.
    [[nodiscard]] constexpr Command args_override_self(bool on = true) const {
        Command c = *this;
        c.args_override_self_ = on;
        return c;
    }
    // Once an argument of this command is given, no subcommand follows (a
    // subcommand's name is then a positional value, if one may stand there);
    // with a subcommand chosen, its required arguments are not required.
    [[nodiscard]] constexpr Command args_conflicts_with_subcommands(bool on = true) const {
        Command c = *this;
        c.args_conflicts_with_subcommands_ = on;
        return c;
    }
    // With a subcommand chosen, this command's required arguments and groups are not required.
    [[nodiscard]] constexpr Command subcommand_negates_reqs(bool on = true) const {
        Command c = *this;
        c.subcommand_negates_reqs_ = on;
        return c;
    }
    // A word naming a subcommand ends a positional list rather than joining it.
    [[nodiscard]] constexpr Command subcommand_precedence_over_arg(bool on = true) const {
        Command c = *this;
        c.subcommand_precedence_over_arg_ = on;
        return c;
    }
    // On the root: the tool reads configuration files through `reader`
    // (cmdline::toml_files): the root gets a global, repeatable `--config
    // <FILE>`, and every option and flag a key of the files.
    [[nodiscard]] constexpr Command config_files(FileReader reader) const {
        Command c = *this;
        c.file_reader_ = reader;
        c.reads_files_ = true;
        return c;
    }
    // Off: the command gets no generated -h/--help flag.
    [[nodiscard]] constexpr Command help_flag(bool on) const { Command c = *this; c.help_flag_ = on; return c; }
    // On the root: whether the tool answers agents (<NAME>_GENERATE=schema,
    // <NAME>_CALL, <NAME>_MCP); on by default. Where it is on, the check
    // holds each visible command path to a name the protocol can carry.
    [[nodiscard]] constexpr Command agent_interface(bool on) const { Command c = *this; c.agent_interface_ = on; return c; }

    constexpr std::string_view name() const { return name_; }
    constexpr std::string_view about() const { return about_; }
    constexpr std::string_view long_about() const { return long_about_; }
    constexpr std::string_view version() const { return version_; }
    constexpr bool is_hidden() const { return hidden_; }
    constexpr std::span<const Alias> aliases() const { return aliases_; }
    constexpr std::span<const Arg> args() const { return args_; }
    constexpr std::span<const ArgGroup> groups() const { return groups_; }
    constexpr std::span<const Command> subcommands() const { return {subcommands_, subcommand_count_}; }
    constexpr bool has_subcommands() const { return subcommand_count_ != 0; }
    constexpr bool is_help_when_empty() const { return help_when_empty_; }
    constexpr bool is_subcommand_required() const { return subcommand_required_; }
    constexpr bool has_help_flag() const { return help_flag_; }
    constexpr bool is_args_override_self() const { return args_override_self_; }
    constexpr bool is_args_conflicts_with_subcommands() const { return args_conflicts_with_subcommands_; }
    constexpr bool is_subcommand_negates_reqs() const { return subcommand_negates_reqs_; }
    constexpr bool is_subcommand_precedence_over_arg() const { return subcommand_precedence_over_arg_; }
    constexpr bool has_agent_interface() const { return agent_interface_; }
    constexpr FileReader file_reader() const { return file_reader_; }
    // Whether config_files was called: what the definition's check reads, as
    // a sanitized build cannot compare a function's address with null at
    // compile time.
    constexpr bool reads_files() const { return reads_files_; }

    // Exact match on the name or any alias, hidden or not.
    constexpr bool answers_to(std::string_view word) const {
        if (word == name_) return true;
        for (const Alias& a : aliases_) {
            if (a.name == word) return true;
        }
        return false;
    }
    // Among the defined subcommands only; the generated `help` is a command
    // of the resolved table (definition/table.hpp).
    constexpr const Command* find_subcommand(std::string_view word) const {
        for (const Command& sub : subcommands()) {
            if (sub.answers_to(word)) return &sub;
        }
        return nullptr;
    }
    // As find_arg, without a pointer: usable in the constant evaluations of
    // sanitizer builds, where GCC cannot compare an element's address with null.
    constexpr bool has_arg(std::string_view id) const {
        for (const Arg& a : args_) {
            if (a.id() == id) return true;
        }
        return false;
    }
    constexpr const Arg* find_arg(std::string_view id) const {
        for (const Arg& a : args_) {
            if (a.id() == id) return &a;
        }
        return nullptr;
    }

private:
    std::string_view name_;
    std::string_view about_;
    std::string_view long_about_;
    std::string_view version_;
    std::span<const Arg> args_;
    std::span<const Alias> aliases_;
    std::span<const ArgGroup> groups_;
    const Command* subcommands_ = nullptr;
    std::size_t subcommand_count_ = 0;
    FileReader file_reader_ = nullptr;
    bool reads_files_ = false;
    bool hidden_ = false;
    bool help_when_empty_ = false;
    bool subcommand_required_ = false;
    bool help_flag_ = true;
    bool agent_interface_ = true;
    bool args_override_self_ = false;
    bool args_conflicts_with_subcommands_ = false;
    bool subcommand_negates_reqs_ = false;
    bool subcommand_precedence_over_arg_ = false;
};

}  // namespace cmdline
