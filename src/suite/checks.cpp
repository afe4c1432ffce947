// SPDX-License-Identifier: MIT
#include "suite/checks.hpp"

namespace suite {

// Turns failed expectations into a thrown CheckFailure, which does not derive from std::exception,
// so a handler for that type will not catch it. The helpers either hand back the thing they looked
// for or end here, which is why the reference-returning ones need no return after the call. They
// pass their where argument on, so the reported position is the case's and not the helper's.
void fail(std::string message, std::source_location where) { throw CheckFailure{std::move(message), where}; }

const zorv::Cli& check_result(const ParseResult& result, std::source_location where) {
    // The reference points into result, which the caller must keep alive while using it.
    if (result) return *result;
    std::string text = "parse_args returned an error: [";
    text += zorv::to_string(result.error().kind);
    text += "] ";
    text += result.error().message;
    fail(std::move(text), where);
}

// A parse can succeed without yielding a command, so this is checked apart from the parse result.
const zorv::Commands& check_present(const zorv::Cli& cli, std::source_location where) {
    if (cli.command) return *cli.command;
    fail("the parsed command line holds no command", where);
}

// The uneven leading spaces line up the two colons, so the values sit under each other.
std::string equality_message(const std::string& left, const std::string& right) {
    std::string text = "assertion `left == right` failed\n  left: ";
    text += left;
    text += "\n right: ";
    text += right;
    return text;
}

const CommandLine& row_of(std::string_view name, std::source_location where) {
    if (const CommandLine* row = row_named(name)) return *row;
    fail("no command line is named " + std::string(name), where);
}

const Rejected& expected_rejection(const CommandLine& row, std::source_location where) {
    // gives is tested first because dereferencing an empty optional is undefined; the row of a
    // case that parses nothing has none.
    if (const Rejected* r = row.gives ? std::get_if<Rejected>(&*row.gives) : nullptr) return *r;
    fail("the row " + std::string(row.name) + " gives no rejection", where);
}

void check_true(bool condition, std::string_view message, std::source_location where) {
    if (!condition) fail(std::string(message), where);
}

void check_rejected(const ParseResult& result, std::string_view message, std::source_location where) {
    if (result) fail(std::string(message), where);
}

}  // namespace suite
