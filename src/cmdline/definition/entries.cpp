#include "cmdline/definition/entries.hpp"

namespace cmdline {
namespace {

// The variant of a generated flag that keeps the names no user argument took.
const Arg* pick(const Arg (&variants)[3], const Command& command, std::string_view long_name, char short_name) {
    switch (generated_names_left(command, long_name, short_name)) {
        case GeneratedNames::both: return &variants[0];
        case GeneratedNames::long_only: return &variants[1];
        case GeneratedNames::short_only: return &variants[2];
        case GeneratedNames::none: return nullptr;
    }
    return nullptr;
}

}  // namespace

GeneratedFlags generated_flags(const Command& command) {
    GeneratedFlags out;
    if (command.has_help_flag()) out.help = pick(generated_detail::help_flags, command, "help", 'h');
    if (!command.version().empty()) out.version = pick(generated_detail::version_flags, command, "version", 'V');
    return out;
}

OptionMatch find_long_option(const Command& command, std::string_view name) {
    if (const Arg* a = command.find_long(name)) return {a, Generated::none};
    if (name == "help" && command.has_help_flag()) return {&generated_detail::help_flags[1], Generated::help};
    if (name == "version" && !command.version().empty())
        return {&generated_detail::version_flags[1], Generated::version};
    return {};
}

OptionMatch find_short_option(const Command& command, char name) {
    if (const Arg* a = command.find_short(name)) return {a, Generated::none};
    if (name == 'h' && command.has_help_flag()) return {&generated_detail::help_flags[2], Generated::help};
    if (name == 'V' && !command.version().empty())
        return {&generated_detail::version_flags[2], Generated::version};
    return {};
}

bool has_help_subcommand(const Command& command) {
    return command.has_subcommands() && command.find_subcommand(help_subcommand.name()) == nullptr;
}

SubcommandEntry find_subcommand_entry(const Command& command, std::string_view word) {
    const auto subs = command.subcommands();
    for (std::uint32_t i = 0; i < subs.size(); ++i) {
        if (subs[i].answers_to(word)) return {&subs[i], i};
    }
    if (word == help_subcommand.name() && command.has_subcommands())
        return {&help_subcommand, static_cast<std::uint32_t>(subs.size())};
    return {};
}

const Command* subcommand_at(const Command& command, std::uint32_t index) {
    const auto subs = command.subcommands();
    if (index < subs.size()) return &subs[index];
    if (index == subs.size() && has_help_subcommand(command)) return &help_subcommand;
    return nullptr;
}

}  // namespace cmdline

namespace cmdline {

ResolvedCommand resolve_path(const Command& root, std::span<const std::uint32_t> path) {
    ResolvedCommand out{&root, std::string(root.name())};
    for (std::uint32_t index : path) {
        out.command = subcommand_at(*out.command, index);
        if (!out.command) return {};
        out.text += ' ';
        out.text += out.command->name();
    }
    return out;
}

}  // namespace cmdline
