// Errors are values: a kind a caller can switch on, a message, and the
// context (usage line and help hint) attached when prepared for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cmdline {

enum class ErrorKind : std::uint8_t {
    // Kinds that the grammar layer above relies on by name.
    missing_required_argument,
    missing_subcommand,
    unrecognised_subcommand,   // parse results name a subcommand the consumer does not know
    value_validation,
    argument_conflict,
    help_on_empty_command_line,
    help_requested,
    version_requested,
    // The engine's own kinds.
    unknown_argument,          // a word starting with '-' that the command does not define
    invalid_subcommand,        // a command name the definition lacks
    unexpected_positional,     // one positional value too many
    missing_value,             // an option given without its value
    unexpected_value,          // a value given to a flag that takes none (--flag=x)
    invalid_utf8,              // a text value that is not valid UTF-8
    group_conflict,            // two members of a group that allows only one
    missing_group_member,      // a required group with no member given
    definition_mismatch,       // results read with an id or type the definition disagrees with (a defect)
};

inline constexpr ErrorKind all_error_kinds[] = {
    ErrorKind::missing_required_argument, ErrorKind::missing_subcommand,
    ErrorKind::unrecognised_subcommand,   ErrorKind::value_validation,
    ErrorKind::argument_conflict,         ErrorKind::help_on_empty_command_line,
    ErrorKind::help_requested,            ErrorKind::version_requested,
    ErrorKind::unknown_argument,          ErrorKind::invalid_subcommand,
    ErrorKind::unexpected_positional,     ErrorKind::missing_value,
    ErrorKind::unexpected_value,
    ErrorKind::invalid_utf8,              ErrorKind::group_conflict,
    ErrorKind::missing_group_member,      ErrorKind::definition_mismatch,
};

// Kebab-case name of a kind, e.g. "argument-conflict".
std::string_view to_string(ErrorKind kind);

struct Error {
    ErrorKind kind;
    std::string message;
    // Display context, empty until the error is prepared for display.
    std::string usage;      // "Usage: prog sub [OPTIONS] <ARG>"
    std::string help_hint;  // "For more information, try 'prog sub --help'."

    // Help and version answers are requests, not failures of the command line.
    bool is_request() const {
        return kind == ErrorKind::help_requested || kind == ErrorKind::version_requested;
    }
};

inline Error make_error(ErrorKind kind, std::string message) {
    return Error{kind, std::move(message), {}, {}};
}

}  // namespace cmdline
