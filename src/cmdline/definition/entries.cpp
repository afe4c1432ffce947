/*
 * Adds the generated help and version entries to a command's own and turns subcommand positions
 * into commands. The user's subcommands hold positions 0 to n-1 and the generated `help` holds n;
 * the lookup by word, the lookup by position and the path walk must agree on this numbering.
 */
#include "cmdline/definition/entries.hpp"

namespace cmdline {

GeneratedFlags generated_flags(const Command& command) {
    GeneratedFlags out;
    if (const GeneratedForm form = generated_form(command, Generated::help); form != GeneratedForm::absent)
        out.help = &generated_arg(Generated::help, form);
    if (const GeneratedForm form = generated_form(command, Generated::version); form != GeneratedForm::absent)
        out.version = &generated_arg(Generated::version, form);
    return out;
}

SubcommandEntry find_subcommand_entry(const Command& command, std::string_view word) {
    const auto subs = command.subcommands();
    for (std::uint32_t i = 0; i < subs.size(); ++i) {
        if (subs[i].answers_to(word)) return {&subs[i], i};
    }
    // The loop has already ruled out a user subcommand answering to `help`, so having subcommands
    // is enough. With three of them, the index is 3.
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
        // One bad index also discards the text joined so far.
        if (!out.command) return {};
        out.text += ' ';
        out.text += out.command->name();
    }
    return out;
}

}  // namespace cmdline
