// SPDX-License-Identifier: MIT
// Errors are values: a kind a caller can switch on, the facts the error is
// made of (argument, word, suggestion, command path), the message formatted
// from those facts, and the display context (usage line and help hint)
// attached when the error is prepared for display.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

enum class ErrorKind : std::uint8_t {
    // Kinds that a grammar layer above relies on by name.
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
    // A word read as a subcommand name that the definition lacks: an error of
    // the command line, found by the parse. unrecognised_subcommand is the
    // consumer's side: results (parsed or built) name a subcommand it does not know.
    unknown_subcommand,
    unexpected_positional,     // one positional value too many
    missing_value,             // an option given without its value
    unexpected_value,          // a value given to a flag that takes none (--flag=x)
    invalid_utf8,              // a text value that is not valid UTF-8
    group_conflict,            // two members of a group that allows only one
    missing_group_member,      // a required group with no member given
    definition_mismatch,       // results read with an id or type the definition disagrees with (a defect)
    unrepresentable_value,     // results no argument vector can carry (a NUL byte in a value, a gap among positionals)
    // Configuration files (parse/file_values.hpp); a value a file gives that
    // its argument refuses is a value_validation error naming the file.
    unreadable_config_file,    // a file named by --config or the variable that cannot be read
    config_syntax,             // a file that is not valid in its format
    unknown_config_key,        // a key naming no argument a file can set, or a table naming no subcommand
    config_type_mismatch,      // a value of another type than its argument takes
    // JSON calls (agent/call.hpp); a value of the wrong JSON type is a value_validation error.
    call_syntax,               // a call that is not a JSON object, or past the reader's bounds
    call_with_words,           // a JSON call and command-line words at once
};

struct ErrorKindName {
    ErrorKind kind;
    std::string_view name;  // kebab case, e.g. "argument-conflict"
};

// Every kind with its name, in declaration order: the one table both
// directions of the naming come from.
inline constexpr ErrorKindName error_kind_names[] = {
    {ErrorKind::missing_required_argument, "missing-required-argument"},
    {ErrorKind::missing_subcommand, "missing-subcommand"},
    {ErrorKind::unrecognised_subcommand, "unrecognised-subcommand"},
    {ErrorKind::value_validation, "value-validation"},
    {ErrorKind::argument_conflict, "argument-conflict"},
    {ErrorKind::help_on_empty_command_line, "help-on-empty-command-line"},
    {ErrorKind::help_requested, "help-requested"},
    {ErrorKind::version_requested, "version-requested"},
    {ErrorKind::unknown_argument, "unknown-argument"},
    {ErrorKind::unknown_subcommand, "unknown-subcommand"},
    {ErrorKind::unexpected_positional, "unexpected-positional"},
    {ErrorKind::missing_value, "missing-value"},
    {ErrorKind::unexpected_value, "unexpected-value"},
    {ErrorKind::invalid_utf8, "invalid-utf8"},
    {ErrorKind::group_conflict, "group-conflict"},
    {ErrorKind::missing_group_member, "missing-group-member"},
    {ErrorKind::definition_mismatch, "definition-mismatch"},
    {ErrorKind::unrepresentable_value, "unrepresentable-value"},
    {ErrorKind::unreadable_config_file, "unreadable-config-file"},
    {ErrorKind::config_syntax, "config-syntax"},
    {ErrorKind::unknown_config_key, "unknown-config-key"},
    {ErrorKind::config_type_mismatch, "config-type-mismatch"},
    {ErrorKind::call_syntax, "call-syntax"},
    {ErrorKind::call_with_words, "call-with-words"},
};

inline constexpr auto all_error_kinds = [] {
    std::array<ErrorKind, std::size(error_kind_names)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = error_kind_names[i].kind;
    return out;
}();

// Kebab-case name of a kind, e.g. "argument-conflict".
std::string_view to_string(ErrorKind kind);

// Indices of the subcommands chosen from the root, naming the command an
// error concerns. The index one past a command's defined subcommands names
// its generated `help` subcommand.
using CommandPath = std::vector<std::uint32_t>;

// The lists a few errors hold, kept apart from the error so that one the
// conversion of results may return stays as small as it was.
struct ErrorLists {
    // What a message lists: every missing required argument, or every given
    // argument that `argument` excludes, one per line in usage form ("<ID>",
    // "--to <TO>", "<BASE|--delete>"), where with one entry the message names
    // it in its line, as `argument` (missing) or `other` (a conflict) does;
    // or, beside a `suggestion`, the names as close as it, in the order offered.
    std::vector<std::string> listed;
    // Rows of the resolved table (TableView::row) that the usage line of an
    // error names beside its command's required arguments: the arguments
    // given, and those found missing. Read by prepare_for_display.
    std::vector<std::uint32_t> usage_rows;
};

// ErrorLists held by a pointer, copied whole: empty lists cost no
// allocation, and an error's copies and destruction stay a call away.
class ErrorListsBox {
public:
    ErrorListsBox() = default;
    ErrorListsBox(const ErrorListsBox& other);
    ErrorListsBox(ErrorListsBox&& other) noexcept : lists_(other.lists_) { other.lists_ = nullptr; }
    ErrorListsBox& operator=(const ErrorListsBox& other);
    ErrorListsBox& operator=(ErrorListsBox&& other) noexcept;
    ~ErrorListsBox() {
        if (lists_ != nullptr) release();
    }

    const std::vector<std::string>& listed() const;
    const std::vector<std::uint32_t>& usage_rows() const;
    // For writing: made on first use.
    ErrorLists& edit();

private:
    void release();
    ErrorLists* lists_ = nullptr;
};

struct Error {
    ErrorKind kind{};
    std::string message;
    // Display context, empty until the error is prepared for display.
    std::string usage;      // "Usage: prog sub [OPTIONS] <ARG>"
    std::string help_hint;  // "For more information, try 'prog sub --help'."

    // The facts the message is formatted from; empty when they do not apply.
    std::string argument;    // the argument concerned, as help shows it ("--timeout <MS>", "<ID>"),
                             // or, for a missing group member, the group's members
    std::string other;       // the second argument of a conflict
    std::string group;       // the group of a group error
    std::string word;        // the command-line word at fault, as typed
    std::string suggestion;  // what a tip offers: a close name ("--timeout"), or the joined form
                             // of a hyphen value ("--count=-5"), or a close allowed value, or
                             // an unknown option's word passed as a value ("-- -5")
    std::string expected;    // what a value must look like ("an unsigned integer from 0 to 255"),
                             // or why results cannot be written as words, or the rule of an
                             // exactly-one group ("exactly one of --to, --file")
    std::string reason;      // a value kind's own account of a malformed value, in place of `expected`
    std::string path;        // the command's invocation ("prog sub"), where the message names it
    std::string environment; // the variable a value at fault was read from, when not the command line
    std::string file;        // the file a value or key at fault stands in, with its line and column
                             // ("~/.config/notes/config.toml:3:9"); for an unknown key, `word` is
                             // the key and `argument` its table ("[list]", empty at the top)
    ErrorListsBox lists;  // what a message lists, and the rows its usage line names
    bool in_default = false;        // the value at fault is a default text of the definition
    bool after_terminator = false;  // the word came after "--"
    bool suggests_as_value = false; // the suggestion passes the word as a value, rather than naming a close one
    bool suggests_below = false;    // the suggestion is an option of a subcommand, after its path ("sub --name")
    bool subcommand_conflict = false;  // `word` names a subcommand that the arguments listed exclude
    CommandPath command_path;       // the command the error concerns

    // Help and version answers are requests, not failures of the command line.
    bool is_request() const {
        return kind == ErrorKind::help_requested || kind == ErrorKind::version_requested;
    }
};

// True for an error about one value (refused, not UTF-8, or missing after
// its option): its report shows no usage line, as the usage says nothing of
// what a value must be.
constexpr bool is_about_a_value(ErrorKind kind) {
    return kind == ErrorKind::value_validation || kind == ErrorKind::invalid_utf8 || kind == ErrorKind::missing_value;
}

// The message of an error, formatted from its kind and facts. Help and
// version requests are answered by rendered texts instead (see help.hpp).
std::string format_message(const Error& error);

// An error whose message is formatted from the facts given.
inline Error make_error(Error facts) {
    facts.message = format_message(facts);
    return facts;
}

// An error with a message of the caller's own.
inline Error make_error(ErrorKind kind, std::string message) {
    Error e;
    e.kind = kind;
    e.message = std::move(message);
    return e;
}

// Quotes a command-line word for a message: '…', with control characters and
// bytes that are not UTF-8 escaped, and a very long word cut short.
void append_quoted(std::string& out, std::string_view word);

}  // namespace cmdline
