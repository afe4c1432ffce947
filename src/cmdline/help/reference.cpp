#include "cmdline/help/reference.hpp"

#include "cmdline/definition/entries.hpp"

namespace cmdline {
namespace {

void append_entries(std::vector<ReferenceEntry>& out, const Command& command, std::string path, std::size_t depth,
                    std::vector<std::string_view> aliases, std::vector<const Command*>& ancestors) {
    out.push_back(ReferenceEntry{build_help_model(command, path, ancestors), depth, std::move(aliases)});
    ancestors.push_back(&command);
    // Copied: `out` grows below, and with it any reference into it would move.
    const std::vector<SubcommandHelp> subcommands = out.back().model.subcommands;
    for (const SubcommandHelp& sub : subcommands) {
        const SubcommandEntry entry = find_subcommand_entry(command, sub.name);
        if (!entry) continue;
        append_entries(out, *entry.command, path + ' ' + std::string(sub.name), depth + 1, sub.visible_aliases,
                       ancestors);
    }
    ancestors.pop_back();
}

}  // namespace

std::vector<ReferenceEntry> reference_entries(const Command& root) {
    std::vector<ReferenceEntry> out;
    std::vector<const Command*> ancestors;
    append_entries(out, root, std::string(root.name()), 0, {}, ancestors);
    return out;
}

OptionTag option_tag(const ArgumentHelp& option) {
    return OptionTag{option.short_name, option.long_name, option.value_name};
}

}  // namespace cmdline
