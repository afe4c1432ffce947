/*
 * Walks a command tree depth first and collects each defect it finds in a list, going on after a
 * defect rather than stopping. For each command the checker looks at nesting depth, then
 * arguments, groups and subcommand names, and only then descends, so a parent's defects come
 * before its children's. The checker keeps the output list and the current command's path as
 * shared state, which `report` combines into each entry. `describe` turns the finished list into
 * text through the same kind-to-name table as `to_string`.
 */
#include "cmdline/check.hpp"

#include <limits>

#include "cmdline/entries.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/scan.hpp"

namespace cmdline {
namespace {

class Checker {
public:
    explicit Checker(std::vector<Defect>& out) : out_(out) {}

    // Everything that reports for `c` must run before the loop over subcommands: each recursive
    // call points `path_` at a temporary string that is gone once the call returns. The root has
    // depth 0, and a depth equal to `max_depth` still passes. Commands below a too deep one are
    // visited and reported as well.
    void command(const Command& c, const std::string& path, std::size_t depth) {
        path_ = &path;
        if (depth > ScanPath::max_depth) report(DefectKind::too_deep, c.name());
        arguments(c);
        groups(c);
        subcommand_names(c);
        for (const Command& sub : c.subcommands()) command(sub, path + ' ' + std::string(sub.name()), depth + 1);
    }

private:
    void report(DefectKind kind, std::string_view subject) { out_.push_back({kind, *path_, std::string(subject)}); }

    void arguments(const Command& c) {
        const auto args = c.args();
        bool after_list = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Arg& a = args[i];
            // Each argument is compared with all earlier ones, so every clashing pair gives an
            // entry: three arguments sharing an id give three, one at the second and two at the
            // third. Ids are compared for positionals too, option names only between two
            // non-positionals.
            for (std::size_t j = 0; j < i; ++j) {
                const Arg& b = args[j];
                if (a.id() == b.id()) report(DefectKind::duplicate_id, a.id());
                if (a.is_positional() || b.is_positional()) continue;
                if (!a.long_name().empty() && a.long_name() == b.long_name())
                    report(DefectKind::duplicate_long_name, "--" + std::string(a.long_name()));
                if (a.short_name() != 0 && a.short_name() == b.short_name())
                    report(DefectKind::duplicate_short_name, std::string("-") + a.short_name());
            }
            for (std::string_view other : a.conflicts()) {
                if (!c.find_arg(other)) report(DefectKind::unknown_conflict_id, other);
            }
            if (a.conflicts_overflowed()) report(DefectKind::conflict_overflow, a.id());
            if (a.has_default()) {
                if (a.is_required()) report(DefectKind::required_with_default, a.id());
                if (!default_converts(a)) report(DefectKind::bad_default, a.id());
            }
            if (a.is_positional()) {
                // Tested before the flag is set, so a list does not report itself; each later
                // positional is the subject, not the list before it.
                if (after_list) report(DefectKind::list_not_last, a.id());
                if (a.takes_many() || a.is_trailing()) after_list = true;
            }
            if (!a.is_positional()) {
                const bool help_long = c.has_help_flag() && a.long_name() == "help";
                const bool help_short = c.has_help_flag() && a.short_name() == 'h';
                const bool version_long = !c.version().empty() && a.long_name() == "version";
                const bool version_short = !c.version().empty() && a.short_name() == 'V';
                // One entry per argument, even when both its long and short names collide. The
                // names count as taken only while the command has the help flag or a non-empty
                // version.
                if (help_long || help_short || version_long || version_short)
                    report(DefectKind::generated_collision, a.id());
            }
        }
    }

    static bool default_converts(const Arg& a) {
        switch (a.value_type()) {
            case ValueType::text: return is_valid_utf8(a.default_text());
            case ValueType::path: return true;
            case ValueType::u64:
                return parse_unsigned(a.default_text(), std::numeric_limits<std::uint64_t>::max()).has_value();
            case ValueType::u32:
                return parse_unsigned(a.default_text(), std::numeric_limits<std::uint32_t>::max()).has_value();
            case ValueType::boolean: return a.default_text() == "true" || a.default_text() == "false";
        }
        // Reached only by a value outside the enumerators, which counts as not converting.
        return false;
    }

    void groups(const Command& c) {
        for (const ArgGroup& g : c.groups()) {
            for (std::string_view member : g.members) {
                if (!c.find_arg(member)) report(DefectKind::unknown_group_member, member);
            }
        }
    }

    void subcommand_names(const Command& c) {
        std::vector<std::string_view> seen;
        auto add = [&](std::string_view name) {
            for (std::string_view s : seen) {
                if (s == name) {
                    report(DefectKind::duplicate_subcommand_name, name);
                    return;
                }
            }
            seen.push_back(name);
        };
        for (const Command& sub : c.subcommands()) {
            add(sub.name());
            for (const Alias& a : sub.aliases()) add(a.name);
        }
        // `seen` holds each distinct name once, so a repeated name that is also the generated one
        // gives a single collision entry beside its duplicate entries.
        for (std::string_view name : seen) {
            if (name == help_subcommand.name()) report(DefectKind::generated_collision, name);
        }
    }

    std::vector<Defect>& out_;
    const std::string* path_ = nullptr;
};

// Indexed by the enumerator's value, so the order must follow `DefectKind`. The assertion below
// compares only the count, and relies on `too_deep` staying last; swapped names would still
// compile.
constexpr std::string_view defect_names[] = {
    "unknown-conflict-id", "conflict-overflow",      "unknown-group-member", "duplicate-id",
    "duplicate-long-name", "duplicate-short-name",   "duplicate-subcommand-name", "bad-default",
    "required-with-default", "list-not-last",        "generated-collision",  "too-deep",
};
static_assert(std::size(defect_names) == static_cast<std::size_t>(DefectKind::too_deep) + 1);

}  // namespace

std::string_view to_string(DefectKind kind) { return defect_names[static_cast<std::size_t>(kind)]; }

std::vector<Defect> check_definition(const Command& root) {
    std::vector<Defect> out;
    Checker(out).command(root, std::string(root.name()), 0);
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
