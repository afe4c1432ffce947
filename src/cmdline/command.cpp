/*
 * Lookups scan a command's own tables linearly: the first match in table order wins, and a miss
 * gives nullptr. Results point into the argument table or the subcommand vector, so adding a
 * subcommand can invalidate what find_subcommand returned.
 */
#include "cmdline/command.hpp"

namespace cmdline {

bool Command::answers_to(std::string_view word) const {
    if (word == name_) return true;
    for (const Alias& a : aliases()) {
        if (a.name == word) return true;
    }
    return false;
}

const Command* Command::find_subcommand(std::string_view word) const {
    for (const Command& sub : subcommands_) {
        if (sub.answers_to(word)) return &sub;
    }
    return nullptr;
}

const Arg* Command::find_arg(std::string_view id) const {
    for (const Arg& a : args_) {
        if (a.id() == id) return &a;
    }
    return nullptr;
}

const Arg* Command::find_long(std::string_view long_name) const {
    for (const Arg& a : args_) {
        if (!a.is_positional() && !a.long_name().empty() && a.long_name() == long_name) return &a;
    }
    return nullptr;
}

const Arg* Command::find_short(char short_name) const {
    for (const Arg& a : args_) {
        // A short name of 0 stands for none; without that test, looking up '\0' would return an
        // option lacking one.
        if (!a.is_positional() && a.short_name() != 0 && a.short_name() == short_name) return &a;
    }
    return nullptr;
}

}  // namespace cmdline
