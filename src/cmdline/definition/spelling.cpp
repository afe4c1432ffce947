#include "cmdline/definition/spelling.hpp"

namespace cmdline {

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string option_spelling(const Arg& arg) {
    if (arg.long_name().empty()) return std::string{'-', arg.short_name()};
    return "--" + std::string(arg.long_name());
}

std::string value_name_of(const Arg& arg) {
    if (!arg.value_name().empty()) return std::string(arg.value_name());
    return upper_ascii(arg.id());
}

std::string display_name(const Arg& arg) {
    if (arg.is_positional()) {
        std::string out = arg.is_required() ? "<" : "[";
        out += value_name_of(arg);
        out += arg.is_required() ? ">" : "]";
        if (arg.takes_many()) out += "...";
        return out;
    }
    std::string out = option_spelling(arg);
    if (arg.kind() == ArgKind::option) {
        out += " <";
        out += value_name_of(arg);
        out += ">";
    }
    return out;
}

}  // namespace cmdline
