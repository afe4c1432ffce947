// The conventional answer to a command line that did not parse: help and
// version requests on stdout with status 0; a bare command that answers with
// its help, on stderr with status 2; anything else as "error: <message>", a
// blank line, the usage line and a hint to --help, on stderr with status 2.
#pragma once

#include <cstddef>
#include <string>

#include "cmdline/definition/command.hpp"
#include "cmdline/parse/error.hpp"
#include "cmdline/help/help.hpp"

namespace cmdline {

inline constexpr int exit_success = 0;
inline constexpr int exit_usage = 2;

struct AnswerStyle {
    std::size_t width = 100;     // wrap help at this many columns
    bool stdout_styled = false;  // bold headings where the stream is a terminal
    bool stderr_styled = false;
};

struct Answer {
    int fd = 2;           // 1 for stdout, 2 for stderr
    int exit_status = exit_usage;
    std::string text;     // ends in a newline
};

// Where an error's answer goes: stdout for requests, stderr otherwise.
inline int answer_fd(const Error& error) { return error.is_request() ? 1 : 2; }

// Prepares `error` against `root` in the style of the stream it goes to and
// formats the answer. Rendering happens here, once, for that stream.
Answer answer(Error error, const Command& root, const AnswerStyle& style = {});

// "error: <message>", a blank line, the usage and the hint, of an error
// already prepared for display.
std::string error_report(const Error& error, bool styled);

// Writes the answer to its stream, retrying after signals and short writes.
// False when it could not be written.
bool write_answer(const Answer& answer);

}  // namespace cmdline
