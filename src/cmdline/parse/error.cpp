// SPDX-License-Identifier: MIT
#include "cmdline/parse/error.hpp"

#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

// "a similar argument exists: '--all'", or, where several are as close,
// "some similar arguments exist: '--all', '--ask'".
void append_tip(std::string& out, std::string_view what, const Error& e) {
    // `suggestion` holds the first candidate and the list only the further ones, so an empty list
    // means the singular wording. Without a suggestion nothing is written, whatever the list
    // holds.
    if (e.suggestion.empty()) return;
    if (e.lists.listed().empty()) {
        out += "\n\n  tip: a similar ";
        out += what;
        out += " exists: '";
        out += e.suggestion;
        out += '\'';
        return;
    }
    out += "\n\n  tip: some similar ";
    out += what;
    out += "s exist: '";
    out += e.suggestion;
    // Each round closes the quote left open before it and opens the next; the line after the loop
    // closes the last one.
    for (const std::string& other : e.lists.listed()) {
        out += "', '";
        out += other;
    }
    out += '\'';
}

// Each entry of a list on a line of its own, indented as clap indents them.
void append_listed(std::string& out, const std::vector<std::string>& listed) {
    for (const std::string& item : listed) {
        out += "\n  ";
        out += item;
    }
}

// How to write a word that reads as an option so that it is taken as a value.
void append_value_tip(std::string& out, std::string_view as, std::string_view word, std::string_view suggestion) {
    // Callers pass `suggestion` unchecked: when it is empty the message simply ends without a tip.
    if (suggestion.empty()) return;
    out += "\n\n  tip: to pass ";
    append_quoted(out, word);
    out += " as ";
    out += as;
    out += ", write ";
    append_quoted(out, suggestion);
}

// "the argument 'A' cannot be used with 'B'", or with several given it excludes,
// "the argument 'A' cannot be used with:" and each on a line of its own;
// `why` (a group's rule) goes before the list or after the pair.
void append_conflict(std::string& out, const Error& e, std::string_view why = {}) {
    // A subcommand is named by `word`, an argument by `argument`; the rest of the sentence is the
    // same for both.
    if (e.subcommand_conflict) {
        out += "the subcommand ";
        append_quoted(out, e.word);
    } else {
        out += "the argument '";
        out += e.argument;
        out += '\'';
    }
    out += " cannot be used with";
    // The list is used only from two entries on. With one or none the pair form names `other`, so
    // that field has to be filled even when the list has a single entry.
    if (e.lists.listed().size() > 1) {
        if (!why.empty()) {
            out += " (";
            out += why;
            out += ')';
        }
        out += ':';
        append_listed(out, e.lists.listed());
        return;
    }
    out += " '";
    out += e.other;
    out += '\'';
    if (!why.empty()) {
        out += " (";
        out += why;
        out += ')';
    }
}

// Text from outside the definition that is not quoted as a word (a file's
// path, a file reader's account): escaped as a word is, so that its bytes
// cannot drive the terminal.
void append_outside(std::string& out, std::string_view text) { utf8::append_escaped(out, text, utf8::message_policy); }

// Where a value came from when it was not the command line.
void append_environment(std::string& out, const Error& e) {
    // Writes nothing when both fields are empty, so callers need no check of their own. A file
    // comes before a variable: " (from app.conf)" and then " (from the environment variable PORT)"
    // if both are set.
    if (!e.file.empty()) {
        out += " (from ";
        append_outside(out, e.file);
        out += ')';
    }
    if (e.environment.empty()) return;
    out += " (from the environment variable ";
    out += e.environment;
    out += ')';
}

// "; did you mean 'limit'?" after a key or table a file names.
void append_did_you_mean(std::string& out, std::string_view suggestion) {
    // Continues the same line, where the tips above start after a blank one.
    if (suggestion.empty()) return;
    out += ": did you mean '";
    out += suggestion;
    out += "'?";
}

}  // namespace

namespace {
// One shared empty instance lets the accessors below return references even for a box that holds
// nothing, without allocating.
const ErrorLists& no_lists() {
    static const ErrorLists none;
    return none;
}
}  // namespace

// A deep copy, so two boxes never own the same lists. An empty box copies to an empty box and
// allocates nothing.
ErrorListsBox::ErrorListsBox(const ErrorListsBox& other)
    : lists_(other.lists_ != nullptr ? new ErrorLists(*other.lists_) : nullptr) {}

ErrorListsBox& ErrorListsBox::operator=(const ErrorListsBox& other) {
    if (this == &other) return *this;
    // The copy is made before this box gives anything up: if the allocation throws, the old lists
    // are still in place. The move then hands the new ones over.
    ErrorListsBox copy(other);
    return *this = std::move(copy);
}

ErrorListsBox& ErrorListsBox::operator=(ErrorListsBox&& other) noexcept {
    // Without this check a self-move would release the lists and then take over the null pointer
    // left behind, losing them.
    if (this == &other) return *this;
    if (lists_ != nullptr) release();
    lists_ = other.lists_;
    // Ownership has moved; leaving the pointer here would have both boxes delete the same lists.
    other.lists_ = nullptr;
    return *this;
}

void ErrorListsBox::release() {
    // Resetting the pointer makes a second call harmless, since deleting null does nothing, and
    // makes the box read as empty again.
    delete lists_;
    lists_ = nullptr;
}

// Reading never allocates. The reference lasts only until the box is assigned to or released, and
// one taken from an empty box does not see what `edit` adds later.
const std::vector<std::string>& ErrorListsBox::listed() const {
    return lists_ != nullptr ? lists_->listed : no_lists().listed;
}

const std::vector<std::uint32_t>& ErrorListsBox::usage_rows() const {
    return lists_ != nullptr ? lists_->usage_rows : no_lists().usage_rows;
}

// Allocates on first use, so errors without lists stay at a null pointer. Call it to write; the
// accessors above are enough for reading.
ErrorLists& ErrorListsBox::edit() {
    if (lists_ == nullptr) lists_ = new ErrorLists();
    return *lists_;
}

// A linear search of the name table; a kind without a row there gets the fallback text instead of
// failing.
std::string_view to_string(ErrorKind kind) {
    for (const ErrorKindName& entry : error_kind_names) {
        if (entry.kind == kind) return entry.name;
    }
    return "unknown-kind";
}

void append_quoted(std::string& out, std::string_view word) { utf8::append_quoted_word(out, word); }

// Builds the bare message, with neither the "error: " prefix nor a final newline, both of which
// `error_report` adds to a message. Which fields are read, and what they mean, depends on the
// kind: `expected` is a description of valid values in one case and a whole clause in another.
std::string format_message(const Error& e) {
    std::string out;
    switch (e.kind) {
        case ErrorKind::missing_required_argument:
            // As with conflicts, a list of one is not used: the singular sentence takes its name
            // from `argument`.
            if (e.lists.listed().size() > 1) {
                out = "the following required arguments were not provided:";
                append_listed(out, e.lists.listed());
                break;
            }
            out = "the following required argument was not provided: ";
            out += e.argument;
            break;
        case ErrorKind::missing_subcommand:
            // An empty `path` leaves no command to name, so the sentence is worded without one.
            if (e.path.empty()) {
                out = "a subcommand is required but one was not provided";
            } else {
                out = "'";
                out += e.path;
                out += "' requires a subcommand but none was given";
            }
            break;
        case ErrorKind::unrecognised_subcommand:
            out = "the subcommand '";
            out += e.word;
            out += "' wasn't recognized";
            break;
        case ErrorKind::value_validation:
            out = "invalid value ";
            append_quoted(out, e.word);
            out += " for '";
            out += e.argument;
            out += '\'';
            // The source goes right after the argument, before the colon: "invalid value 'x' for
            // '--port' (from the environment variable PORT): expected ...".
            append_environment(out, e);
            // A reason replaces the "expected" clause altogether; the two are never shown
            // together.
            if (e.reason.empty()) {
                out += ": expected ";
                out += e.expected;
            } else {
                // A tool's own type wrote the reason: its bytes are shown
                // as a word's are.
                out += ": ";
                utf8::append_escaped(out, e.reason, utf8::message_policy);
            }
            if (e.in_default) out += " (in the default value)";
            append_tip(out, "value", e);
            break;
        case ErrorKind::argument_conflict:
            // With nothing in `other` and no subcommand involved, the argument clashes with
            // itself, that is, it was repeated. The list is not consulted for this.
            if (e.other.empty() && !e.subcommand_conflict) {
                out = "the argument '";
                out += e.argument;
                out += "' cannot be used multiple times";
            } else {
                append_conflict(out, e);
                append_environment(out, e);
            }
            break;
        case ErrorKind::group_conflict: {
            // Where the pair reads "(group 'name')" after it; a list, before.
            std::string why = e.expected;
            // A rule worded in `expected` takes precedence; the group's name is only the fallback.
            if (why.empty()) {
                why = "group '";
                why += e.group;
                why += '\'';
            }
            if (e.lists.listed().size() > 1) {
                append_conflict(out, e, why);
                append_environment(out, e);
                break;
            }
            // `why` is not passed here but added below, so that the value's source comes between
            // the pair and the rule: "... with '--b' (from the environment variable A) (group
            // 'mode')". Passing it would swap the two brackets.
            append_conflict(out, e);
            append_environment(out, e);
            out += " (";
            out += why;
            out += ')';
            break;
        }
        case ErrorKind::missing_group_member:
            // Three forms, tried in order: a list of two or more, the group's own wording from
            // `expected`, and last the group as `argument`.
            if (e.lists.listed().size() > 1) {
                out = "the following required arguments were not provided:";
                append_listed(out, e.lists.listed());
                break;
            }
            if (!e.expected.empty()) {
                out = e.expected;
                out += " is required";
                break;
            }
            // The group in usage form: "<base|--delete>".
            out = "the following required argument was not provided: ";
            out += e.argument;
            break;
        case ErrorKind::unknown_argument:
            out = "unexpected argument ";
            append_quoted(out, e.word);
            out += " found";
            // The flags decide how `suggestion` reads: a way to write the word as a value,
            // something that exists as named, or a similar spelling. The first flag wins if both
            // are set, and only the last form looks at the list.
            if (e.suggests_as_value) {
                append_value_tip(out, "a value", e.word, e.suggestion);
            } else if (e.suggests_below) {
                out += "\n\n  tip: '";
                out += e.suggestion;
                out += "' exists";
            } else {
                append_tip(out, "argument", e);
            }
            break;
        case ErrorKind::unexpected_positional:
            out = "unexpected argument ";
            append_quoted(out, e.word);
            out += " found";
            // When the word did not follow "--", the message ends at "found", even if a suggestion
            // is set.
            if (e.after_terminator) {
                // Only a subcommand could stand here, and names are not looked up after "--".
                if (e.suggestion.empty()) {
                    out += "\n\n  tip: only a subcommand can stand here, and subcommands are not "
                           "recognized after '--'";
                } else {
                    out += "\n\n  tip: subcommands are not recognized after '--'; to use the subcommand '";
                    out += e.suggestion;
                    out += "', write it before '--'";
                }
            }
            break;
        case ErrorKind::unknown_subcommand:
            out = "unrecognized subcommand ";
            append_quoted(out, e.word);
            // The plural form only adds an "s" to the noun passed here, so it has to be a word
            // that allows this.
            append_tip(out, "subcommand", e);
            break;
        case ErrorKind::missing_value:
            out = "a value is required for '";
            out += e.argument;
            out += "' but none was supplied";
            // The next word looks like an option; say how to pass it as the value.
            append_value_tip(out, "the value", e.word, e.suggestion);
            break;
        case ErrorKind::unexpected_value:
            out = "unexpected value ";
            append_quoted(out, e.word);
            out += " for '";
            out += e.argument;
            out += "': it takes no value";
            break;
        case ErrorKind::invalid_utf8:
            out = "invalid UTF-8 was detected in the value of '";
            out += e.argument;
            out += '\'';
            append_environment(out, e);
            // The word comes last, after the source, so the sentence stays readable however long
            // the escaped bytes get.
            out += ": ";
            append_quoted(out, e.word);
            break;
        case ErrorKind::definition_mismatch:
            out = "argument '";
            out += e.argument;
            out += "' ";
            out += e.expected;
            break;
        case ErrorKind::unrepresentable_value:
            out = "'";
            out += e.argument;
            out += "' cannot be written on a command line: ";
            out += e.expected;
            break;
        case ErrorKind::unreadable_config_file:
            out = "cannot read the configuration file ";
            append_quoted(out, e.file);
            out += ": ";
            append_outside(out, e.reason);
            break;
        case ErrorKind::config_syntax:
            out = "invalid configuration file (";
            append_outside(out, e.file);
            out += "): ";
            append_outside(out, e.reason);
            break;
        case ErrorKind::unknown_config_key:
            out = "unknown ";
            // `expected` names the kind of thing that is unknown, "key" being the default. With
            // "table" there, the word `sever` and the suggestion `server`, the line reads: unknown
            // table 'sever' (app.conf): did you mean 'server'?
            out += e.expected.empty() ? "key " : e.expected + ' ';
            append_quoted(out, e.word);
            if (!e.argument.empty()) {
                out += " in ";
                out += e.argument;
            }
            out += " (";
            append_outside(out, e.file);
            out += ')';
            // Reason and suggestion are independent: with both set, the reason comes first and the
            // question follows it.
            if (!e.reason.empty()) {
                out += ": ";
                append_outside(out, e.reason);
            }
            append_did_you_mean(out, e.suggestion);
            break;
        case ErrorKind::config_type_mismatch:
            out = "invalid value for ";
            append_quoted(out, e.argument);
            out += " (";
            append_outside(out, e.file);
            out += "): expected ";
            out += e.expected;
            out += ", found ";
            // `word` goes in without quotes here, as the counterpart of `expected`: "expected A,
            // found B".
            out += e.word;
            break;
        case ErrorKind::call_syntax:
            out = "invalid JSON call";
            if (!e.file.empty()) {
                out += " (";
                out += e.file;
                out += ')';
            }
            out += ": ";
            out += e.reason;
            break;
        case ErrorKind::call_with_words:
            out = "a JSON call (";
            out += e.environment;
            out += ") takes no command-line arguments: unexpected ";
            append_quoted(out, e.word);
            break;
        // There is nothing to complain about, so the result stays empty. `answer` prints the
        // message of such an error alone, without going through `error_report`.
        case ErrorKind::help_on_empty_command_line:
        case ErrorKind::help_requested:
        case ErrorKind::version_requested:
            break;
    }
    return out;
}

}  // namespace cmdline
