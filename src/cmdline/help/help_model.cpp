#include "cmdline/help/help_model.hpp"

#include "cmdline/definition/spelling.hpp"

namespace cmdline {

std::string usage_line(const UsageModel& usage) {
    std::string out = usage.path;
    if (usage.has_options) out += " [OPTIONS]";
    for (const std::string& option : usage.required_options) {
        out += ' ';
        out += option;
    }
    for (const std::string& group : usage.required_groups) {
        out += ' ';
        out += group;
    }
    for (const std::string& positional : usage.positionals) {
        out += ' ';
        out += positional;
    }
    if (usage.has_subcommands) out += usage.subcommand_required ? " <COMMAND>" : " [COMMAND]";
    return out;
}

namespace {

ArgumentHelp argument_help(const Arg& arg, Generated generated) {
    ArgumentHelp out;
    out.generated = generated;
    out.display_name = display_name(arg);
    if (!arg.is_positional()) {
        out.short_name = arg.short_name();
        out.long_name = arg.long_name();
    }
    if (arg.takes_value()) out.value_name = value_name_of(arg);
    out.help = arg.help();
    out.default_text = arg.default_text();
    out.shows_default = arg.has_default() && arg.kind() != ArgKind::flag;
    if (arg.value_kind().enumeration) out.possible_values = arg.value_kind().words;
    out.env = arg.env();
    return out;
}

}  // namespace

std::string argument_notes(const ArgumentHelp& argument) {
    std::string out;
    if (!argument.env.empty()) out = "[env: " + std::string(argument.env) + "]";
    if (argument.shows_default) {
        if (!out.empty()) out += ' ';
        out += "[default: " + std::string(argument.default_text) + "]";
    }
    if (!argument.possible_values.empty()) {
        if (!out.empty()) out += ' ';
        out += "[possible values: ";
        for (std::size_t i = 0; i < argument.possible_values.size(); ++i) {
            if (i > 0) out += ", ";
            out += argument.possible_values[i].word;
        }
        out += ']';
    }
    return out;
}

UsageModel build_usage_model(const Command& command, std::string_view path) {
    UsageModel usage;
    usage.path = path;
    // The generated flags go without saying in a usage line.
    for (const Arg& arg : command.args()) {
        if (arg.is_positional()) {
            usage.positionals.push_back(display_name(arg));
            continue;
        }
        usage.has_options = true;
        if (arg.kind() == ArgKind::option && arg.is_required()) usage.required_options.push_back(display_name(arg));
    }
    for (const ArgGroup& group : command.groups()) {
        if (!group.required) continue;
        std::string members;
        for (std::string_view id : group.members) {
            if (const Arg* arg = command.find_arg(id)) members += (members.empty() ? "" : "|") + display_name(*arg);
        }
        if (!members.empty()) usage.required_groups.push_back('<' + members + '>');
    }
    usage.has_subcommands = command.has_subcommands();
    usage.subcommand_required = command.is_subcommand_required();
    return usage;
}

std::vector<const Command*> ancestors_on_path(const Command& root, std::span<const std::uint32_t> path) {
    std::vector<const Command*> out;
    const Command* command = &root;
    for (std::uint32_t index : path) {
        out.push_back(command);
        command = subcommand_at(*command, index);
        if (!command) return {};
    }
    return out;
}

HelpModel build_help_model(const Command& command, std::string_view path, std::span<const Command* const> ancestors) {
    HelpModel model;
    model.name = command.name();
    model.short_about = command.about();
    model.about = command.long_about().empty() ? command.about() : command.long_about();
    model.version = command.version();
    model.usage = build_usage_model(command, path);
    for (const Arg& arg : command.args()) {
        if (arg.is_positional()) model.positionals.push_back(argument_help(arg, Generated::none));
    }

    for (const Command& sub : command.subcommands()) {
        if (sub.is_hidden()) continue;
        SubcommandHelp entry{sub.name(), sub.about(), {}, false};
        for (const Alias& a : sub.aliases()) {
            if (!a.hidden) entry.visible_aliases.push_back(a.name);
        }
        model.subcommands.push_back(std::move(entry));
    }
    if (has_help_subcommand(command))
        model.subcommands.push_back(SubcommandHelp{help_subcommand.name(), help_subcommand.about(), {}, true});

    for_each_option(command, [&](const Arg& arg, Generated g) { model.options.push_back(argument_help(arg, g)); });
    for (const Command* above : ancestors) {
        for (const Arg& arg : above->args()) {
            if (arg.is_global() && !arg.is_positional())
                model.global_options.push_back(argument_help(arg, Generated::none));
        }
    }
    return model;
}

}  // namespace cmdline
