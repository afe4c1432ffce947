#include "cmdline/definition/check.hpp"


namespace cmdline {
namespace {

std::string path_of(const check_detail::Where& where) {
    std::string out = where.parent ? path_of(*where.parent) + ' ' : std::string();
    out += where.command.name();
    return out;
}

constexpr std::string_view defect_names[] = {
    "unknown-conflict-id",
    "conflict-overflow",
    "unknown-group-member",
    "duplicate-id",
    "duplicate-long-name",
    "duplicate-short-name",
    "duplicate-subcommand-name",
    "bad-default",
    "required-with-default",
    "list-not-last",
    "generated-collision",
    "too-deep",
    "self-conflict",
    "duplicate-group-member",
    "empty-required-group",
    "duplicate-group-name",
    "required-positional-beside-subcommands",
    "nameless-option",
    "bad-long-name",
    "bad-short-name",
    "bad-subcommand-name",
    "optional-before-required",
    "default-on-flag",
    "trailing-on-option",
    "set-true-not-flag",
    "append-on-flag",
    "named-positional",
    "value-name-on-flag",
    "bad-env-name",
    "global-positional",
    "shadowed-global",
    "counted-not-flag",
    "bad-count-kind",
};
static_assert(std::size(defect_names) == static_cast<std::size_t>(DefectKind::bad_count_kind) + 1);

}  // namespace

std::string_view to_string(DefectKind kind) { return defect_names[static_cast<std::size_t>(kind)]; }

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
