#include "cmdline/definition/check.hpp"


namespace cmdline {
namespace {

std::string path_of(const check_detail::Where& where) {
    std::string out = where.parent ? path_of(*where.parent) + ' ' : std::string();
    out += where.command.name();
    return out;
}

}  // namespace

std::vector<Defect> check_definition(const Command& root) {
    std::vector<Defect> out;
    auto report = [&](DefectKind kind, const check_detail::Where& where, std::string_view subject, char short_name) {
        std::string text;
        if (short_name != 0) {
            text = {'-', short_name};
        } else if (kind == DefectKind::duplicate_long_name || kind == DefectKind::shadowed_global) {
            text = "--" + std::string(subject);
        } else {
            text = subject;
        }
        out.push_back({kind, path_of(where), std::move(text)});
    };
    check_detail::check_command(check_detail::Where{root, nullptr}, 0, report);
    return out;
}

std::string describe(const std::vector<Defect>& defects) {
    std::string out;
    for (const Defect& d : defects) {
        out += d.command;
        out += ": ";
        out += to_string(d.kind);
        out += ": ";
        out += d.subject;
        out += '\n';
    }
    return out;
}

}  // namespace cmdline
