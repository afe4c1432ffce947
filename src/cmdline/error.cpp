/*
 * Gives each error kind the fixed text that stands for it outside the program, as a view of a
 * string literal, so the result needs no freeing and stays valid for the whole run.
 */
#include "cmdline/error.hpp"

namespace cmdline {

std::string_view to_string(ErrorKind kind) {
    // With no default label, a compiler that checks switches over enums can point out a kind added
    // to the header but not here.
    switch (kind) {
        case ErrorKind::missing_required_argument: return "missing-required-argument";
        case ErrorKind::missing_subcommand: return "missing-subcommand";
        case ErrorKind::unrecognised_subcommand: return "unrecognised-subcommand";
        case ErrorKind::value_validation: return "value-validation";
        case ErrorKind::argument_conflict: return "argument-conflict";
        case ErrorKind::help_on_empty_command_line: return "help-on-empty-command-line";
        case ErrorKind::help_requested: return "help-requested";
        case ErrorKind::version_requested: return "version-requested";
        case ErrorKind::unknown_argument: return "unknown-argument";
        case ErrorKind::invalid_subcommand: return "invalid-subcommand";
        case ErrorKind::unexpected_positional: return "unexpected-positional";
        case ErrorKind::missing_value: return "missing-value";
        case ErrorKind::unexpected_value: return "unexpected-value";
        case ErrorKind::invalid_utf8: return "invalid-utf8";
        case ErrorKind::group_conflict: return "group-conflict";
        case ErrorKind::missing_group_member: return "missing-group-member";
        case ErrorKind::definition_mismatch: return "definition-mismatch";
    }
    // Reached only by a value that matches no enumerator, such as an integer like 200 cast to the
    // enum.
    return "unknown-kind";
}

}  // namespace cmdline
