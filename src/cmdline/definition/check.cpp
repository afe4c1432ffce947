// SPDX-License-Identifier: MIT
#include "cmdline/definition/check.hpp"

#include <string>
#include <utility>

#include "cmdline/definition/lexicon.hpp"

namespace cmdline {
namespace {

// Recurses up the parent links before adding its own name, so the path reads root first: for sub
// under prog the inner call gives "prog", a blank follows, then "sub". A null parent ends the
// recursion.
std::string path_of(const walk_detail::Where& where) {
    std::string out = where.parent ? path_of(*where.parent) + ' ' : std::string();
    out += where.command.name();
    return out;
}

}  // namespace

namespace walk_detail {

TableSizes measure_and_collect(const Command& root, std::vector<Defect>& defects) {
    auto report = [&](DefectKind kind, const Where& where, std::string_view subject, char short_name) {
        std::string text;
        // A nonzero short name decides the spelling whatever the kind: 'v' gives "-v", and the
        // subject passed beside it is dropped.
        if (short_name != 0) {
            text = {'-', short_name};
        } else if (kind == DefectKind::duplicate_long_name || kind == DefectKind::shadowed_global) {
            text = std::string(long_option_prefix) + std::string(subject);
        } else {
            text = subject;
        }
        // Path and subject are stored as owned strings, so a defect stays readable after the
        // walk's Where chain is gone.
        defects.push_back({kind, path_of(where), std::move(text)});
    };
    return Walk(root, {}, report).run();
}

}  // namespace walk_detail

std::vector<Defect> check_definition(const Command& root) {
    std::vector<Defect> out;
    walk_detail::measure_and_collect(root, out);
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
