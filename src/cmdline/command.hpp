// Declarative description of a command: its texts, arguments, groups,
// settings and subcommands, built with a chain of setters.
//
// Arguments, aliases and groups are held as views over tables that outlive
// the definition (`constexpr` arrays in practice), which keeps a definition
// small and cheap to build; only the list of subcommands is owned.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cmdline/arg.hpp"

namespace cmdline {

struct Alias {
    std::string_view name;
    bool hidden = true;
};

class Command {
public:
    explicit Command(std::string_view name) : name_(name) {}

    Command& about(std::string_view text) & { about_ = text; return *this; }
    Command& long_about(std::string_view text) & { long_about_ = text; return *this; }
    // Only a command with a version gets the generated -V/--version flag.
    Command& version(std::string_view text) & { version_ = text; return *this; }
    Command& hidden(bool on = true) & { hidden_ = on; return *this; }
    Command& aliases(std::span<const Alias> table) & { aliases_ = table; return *this; }
    Command& args(std::span<const Arg> table) & { args_ = table; return *this; }
    Command& groups(std::span<const ArgGroup> table) & { groups_ = table; return *this; }
    Command& reserve_subcommands(std::size_t n) & { subcommands_.reserve(n); return *this; }
    Command& subcommand(Command sub) & { subcommands_.push_back(std::move(sub)); return *this; }
    // Appends a subcommand named `name` and returns it, to be described in
    // place. The reference holds until the next subcommand is added, unless
    // room was reserved for it.
    Command& add_subcommand(std::string_view name) & { return subcommands_.emplace_back(name); }
    // Nothing at all after this command's name answers with its help.
    Command& help_when_empty(bool on = true) & { help_when_empty_ = on; return *this; }
    // Words but no subcommand chosen is an error.
    Command& subcommand_required(bool on = true) & { subcommand_required_ = on; return *this; }

    // Rvalue forms so a definition can be written as one expression.
    Command&& about(std::string_view t) && { return std::move(about(t)); }
    Command&& long_about(std::string_view t) && { return std::move(long_about(t)); }
    Command&& version(std::string_view t) && { return std::move(version(t)); }
    Command&& hidden(bool on = true) && { return std::move(hidden(on)); }
    Command&& aliases(std::span<const Alias> t) && { return std::move(aliases(t)); }
    Command&& args(std::span<const Arg> t) && { return std::move(args(t)); }
    Command&& groups(std::span<const ArgGroup> t) && { return std::move(groups(t)); }
    Command&& reserve_subcommands(std::size_t n) && { return std::move(reserve_subcommands(n)); }
    Command&& subcommand(Command s) && { return std::move(subcommand(std::move(s))); }
    Command&& help_when_empty(bool on = true) && { return std::move(help_when_empty(on)); }
    Command&& subcommand_required(bool on = true) && { return std::move(subcommand_required(on)); }

    std::string_view name() const { return name_; }
    std::string_view about() const { return about_; }
    std::string_view long_about() const { return long_about_; }
    std::string_view version() const { return version_; }
    bool is_hidden() const { return hidden_; }
    std::span<const Alias> aliases() const { return aliases_; }
    std::span<const Arg> args() const { return args_; }
    std::span<const ArgGroup> groups() const { return groups_; }
    const std::vector<Command>& subcommands() const { return subcommands_; }
    std::vector<Command>& subcommands() { return subcommands_; }
    bool has_subcommands() const { return !subcommands_.empty(); }
    bool is_help_when_empty() const { return help_when_empty_; }
    bool is_subcommand_required() const { return subcommand_required_; }

    // Exact match on the name or any alias, hidden or not.
    bool answers_to(std::string_view word) const;
    const Command* find_subcommand(std::string_view word) const;
    const Arg* find_arg(std::string_view id) const;
    const Arg* find_long(std::string_view long_name) const;
    const Arg* find_short(char short_name) const;

private:
    std::string_view name_;
    std::string_view about_;
    std::string_view long_about_;
    std::string_view version_;
    std::span<const Arg> args_;
    std::span<const Alias> aliases_;
    std::span<const ArgGroup> groups_;
    std::vector<Command> subcommands_;
    bool hidden_ = false;
    bool help_when_empty_ = false;
    bool subcommand_required_ = false;
};

}  // namespace cmdline
