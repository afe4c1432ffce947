// SPDX-License-Identifier: MIT
// What can be wrong with a definition: the kinds of defect, their catalogue,
// and a defect as the run-time forms report it. A defect is the definer's
// mistake, never the end user's, so it is found where the definition is
// resolved (in a test, or at compile time for constant tables) rather than
// reported by a parse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

// Each value doubles as an index into defect_kinds, so a new kind needs its row at the same
// position there. The enumerators take no explicit values: a gap would break that match.
enum class DefectKind : std::uint8_t {
    unknown_conflict_id,
    conflict_overflow,
    unknown_group_member,
    duplicate_id,
    duplicate_long_name,
    duplicate_short_name,
    // Command::answers_to matches the name and every alias alike, hidden or not, so a shared word
    // would fit two commands at once.
    duplicate_subcommand_name,
    bad_default,
    // A required argument has to be given, which leaves no command line on which its default would
    // be read.
    required_with_default,
    list_not_last,
    // Taking one name of several is no defect: a definer's own -h still leaves --help for the
    // generated flag.
    generated_collision,
    // The limit is max_command_depth, 16 subcommands on one path.
    too_deep,
    self_conflict,
    duplicate_group_member,
    empty_required_group,
    duplicate_group_name,
    required_positional_beside_subcommands,
    nameless_option,
    bad_long_name,
    bad_short_name,
    bad_subcommand_name,
    // Positionals fill in order: with an optional A before a required B, a single word would go to
    // A and leave B missing, so A is in effect required too.
    optional_before_required,
    default_on_flag,
    trailing_on_option,
    set_true_not_flag,
    // ArgFacts::takes_value is false for the flag form, while Action::append gathers values, so
    // the two facts contradict each other.
    append_on_flag,
    named_positional,
    value_name_on_flag,
    // The environment holds NAME=value strings ended by a NUL byte, so a name with either
    // character in it could not be looked up.
    bad_env_name,
    global_positional,
    // Reported with the "--" prefix in check.cpp, as duplicate_long_name is, since its subject is
    // a long name and not an id.
    shadowed_global,
    counted_not_flag,
    bad_count_kind,
    range_not_number,
    // The bounds of the kind narrow the declared range first: a low end of 300 on an 8-bit
    // unsigned kind, which stops at 255, is empty even with no high end declared.
    empty_range,
    negatable_not_flag,
    // Command::config_files gives the root a global --config of its own, which an argument of that
    // name would collide with.
    config_option_taken,
    // Command::config_files can be called on a command at any level, as a Command does not know
    // its parent; only the walk over the tree can tell.
    config_files_below_root,
    unsatisfiable_requirement,
    bad_enumeration,
    // The engine's variables are spelled from this name by engine_variable: "my-tool" gives
    // MY_TOOL_COMPLETE, but a leading digit passes through unchanged, and a shell variable cannot
    // begin with one.
    bad_program_name,
    digit_short_name,
    // Relations between arguments (relations.hpp).
    unknown_relation_id,
    relation_overflow,
    self_relation,
    requires_conflict,
    bad_relation_value,
    // The agent interface (agent_check.hpp).
    duplicate_tool_name,
    bad_tool_name,
    // Stays the last enumerator, because the assertion below the catalogue takes the number of
    // kinds from it.
    reserved_call_key,
};

// A row repeats its kind although its position already implies it, so that the assertion below can
// compare the two. The texts are views, which suits the string literals of the catalogue.
struct DefectKindInfo {
    DefectKind kind;
    std::string_view name;     // kebab case, as describe() prints it
    std::string_view meaning;  // what the definer got wrong, in a line
};

// Every defect kind with its name and meaning, in declaration order: the one
// catalogue the names, the descriptions and the compile-time messages read.
inline constexpr DefectKindInfo defect_kinds[] = {
    {DefectKind::unknown_conflict_id, "unknown-conflict-id", "conflicts_with names no argument of the command"},
    {DefectKind::conflict_overflow, "conflict-overflow", "more conflicts than an argument's table holds"},
    {DefectKind::unknown_group_member, "unknown-group-member", "a group names no argument of the command"},
    {DefectKind::duplicate_id, "duplicate-id", "two arguments of a command share an id"},
    {DefectKind::duplicate_long_name, "duplicate-long-name", "two options of a command share a long name"},
    {DefectKind::duplicate_short_name, "duplicate-short-name", "two options of a command share a short name"},
    {DefectKind::duplicate_subcommand_name, "duplicate-subcommand-name",
     "a subcommand name or alias (hidden ones included) used twice"},
    {DefectKind::bad_default, "bad-default",
     "a default text that does not convert to the argument's type, or that its checks refuse"},
    {DefectKind::required_with_default, "required-with-default", "a default that could never apply"},
    {DefectKind::list_not_last, "list-not-last", "a list or trailing positional followed by another positional"},
    {DefectKind::generated_collision, "generated-collision", "user entries take every name of a generated one"},
    {DefectKind::too_deep, "too-deep", "subcommands nested deeper than a parse can follow"},
    {DefectKind::self_conflict, "self-conflict", "an argument that conflicts with itself could never be given"},
    {DefectKind::duplicate_group_member, "duplicate-group-member", "a group naming one argument twice"},
    {DefectKind::empty_required_group, "empty-required-group", "a required group no command line can satisfy"},
    {DefectKind::duplicate_group_name, "duplicate-group-name", "two groups of a command share a name"},
    {DefectKind::required_positional_beside_subcommands, "required-positional-beside-subcommands",
     "a required positional beside subcommands, which could then never be reached"},
    {DefectKind::nameless_option, "nameless-option", "an option or flag with neither a long nor a short name"},
    {DefectKind::bad_long_name, "bad-long-name",
     "a long name the scan cannot read back ('=', blanks, a leading '-', ...)"},
    {DefectKind::bad_short_name, "bad-short-name", "a short name other than a printable ASCII character, '-' or '='"},
    {DefectKind::bad_subcommand_name, "bad-subcommand-name", "a name or alias empty, led by '-', or holding blanks"},
    {DefectKind::optional_before_required, "optional-before-required",
     "an optional positional that a later required one makes required"},
    {DefectKind::default_on_flag, "default-on-flag", "a flag's default is never read"},
    {DefectKind::trailing_on_option, "trailing-on-option", "only a list positional can be trailing"},
    {DefectKind::set_true_not_flag, "set-true-not-flag", "set_true takes no value; only a flag can have it"},
    {DefectKind::append_on_flag, "append-on-flag", "a flag takes no value to append"},
    {DefectKind::named_positional, "named-positional", "a positional is never reached by a name"},
    {DefectKind::value_name_on_flag, "value-name-on-flag", "a flag shows no value"},
    {DefectKind::bad_env_name, "bad-env-name", "an environment variable name holding '=' or a NUL byte"},
    {DefectKind::global_positional, "global-positional", "a positional is only ever read at its own command"},
    {DefectKind::shadowed_global, "shadowed-global",
     "a command below a global argument takes its name, so it is never reached there"},
    {DefectKind::counted_not_flag, "counted-not-flag", "only a flag is counted; a value has nothing to count"},
    {DefectKind::bad_count_kind, "bad-count-kind", "a counted flag whose kind is not an unsigned integer"},
    {DefectKind::range_not_number, "range-not-number",
     "a range on a value that is not a number, or a decimal bound on an integer"},
    {DefectKind::empty_range, "empty-range", "a range whose low end is above its high end, its kind's bounds counted: no value fits"},
    {DefectKind::negatable_not_flag, "negatable-not-flag",
     "only a flag with a long name, not counted, has a negation ('--no-' and its long name)"},
    {DefectKind::config_option_taken, "config-option-taken",
     "a tool that reads configuration files has its own argument named 'config'"},
    {DefectKind::config_files_below_root, "config-files-below-root",
     "configuration files are read for the whole tool: only its root names the reader"},
    {DefectKind::unsatisfiable_requirement, "unsatisfiable-requirement",
     "required arguments that exclude each other (a conflict, or a group of at most one): no command line passes"},
    {DefectKind::bad_enumeration, "bad-enumeration", "an enumeration with an empty word or a word twice"},
    {DefectKind::bad_program_name, "bad-program-name",
     "a root name that is no shell variable's stem (<NAME>_COMPLETE), or that is empty or led by '.' or '-'"},
    {DefectKind::digit_short_name, "digit-short-name",
     "a digit short name where a value may be a number below zero: '-5' would read as either"},
    {DefectKind::unknown_relation_id, "unknown-relation-id",
     "a relation (requires, required unless or if, overrides, a conditional default) names no argument or group"},
    {DefectKind::relation_overflow, "relation-overflow", "more relations of one kind than an argument's list holds"},
    {DefectKind::self_relation, "self-relation", "an argument or group that requires, overrides or waits on itself"},
    {DefectKind::requires_conflict, "requires-conflict",
     "an argument or group requiring what it excludes: it could never be given"},
    {DefectKind::bad_relation_value, "bad-relation-value",
     "a relation comparing an argument with a value its kind never holds, so the relation never applies"},
    {DefectKind::duplicate_tool_name, "duplicate-tool-name",
     "two visible command paths giving one MCP tool name (the root's and the commands' names joined by '_')"},
    {DefectKind::bad_tool_name, "bad-tool-name",
     "a visible command whose MCP tool name is not 1 to 64 of the characters A-Z, a-z, 0-9, '_' and '-'"},
    {DefectKind::reserved_call_key, "reserved-call-key",
     "an argument id 'command' in a tool with subcommands, whose JSON call names its command by that key"},
};

// The catalogue is indexed by kind.
static_assert([] {
    // Runs at compile time, so a catalogue out of step with the enum stops the build before
    // to_string can return a wrong name.
    for (std::size_t i = 0; i < std::size(defect_kinds); ++i) {
        // Catches a row that is swapped, repeated or left out in the middle: without the
        // conflict_overflow row, position 1 would hold unknown_group_member, whose value is 2.
        if (static_cast<std::size_t>(defect_kinds[i].kind) != i) return false;
    }
    // The loop cannot notice rows missing at the end, since it only visits those present;
    // comparing the last kind's value plus one with the row count does. A kind placed after
    // reserved_call_key has to replace it here.
    return static_cast<std::size_t>(DefectKind::reserved_call_key) + 1 == std::size(defect_kinds);
}());

// Kebab-case name of a kind, e.g. "duplicate-long-name".
constexpr std::string_view to_string(DefectKind kind) { return defect_kinds[static_cast<std::size_t>(kind)].name; }

// An aggregate filled by position in measure_and_collect, so the order of the members matters:
// path and subject are both strings, and swapping them would still compile.
struct Defect {
    DefectKind kind;
    std::string command;  // the command's path from the root, "prog sub"
    // Spelled as the definer would recognise it: "-v" for a short name, "--all" for a duplicate
    // long name or a shadowed global, and otherwise the bare text the walk reported.
    std::string subject;  // the argument id, name or subcommand concerned
};

// "prog sub: duplicate-long-name: --all", one line per defect.
std::string describe(const std::vector<Defect>& defects);

// Never defined: is_sound<Root>() names it with the first defect's kind and
// the characters of its subject.
template <DefectKind Kind, char... Subject>
struct defect_in;

}  // namespace cmdline
