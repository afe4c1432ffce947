// SPDX-License-Identifier: MIT
// The conventional report of a command line that produced no command to run.
// The engine returns help and version requests as errors of a kind of their
// own, so one report covers them all: a request's text on stdout with status
// 0; a bare command that answers with its help, on stderr with status 2;
// anything else as "error: <message>", a blank line, the usage line and a
// hint to --help, on stderr with status 2.
#pragma once

#include <cstddef>
#include <string>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/frontend/output.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse/error.hpp"

namespace cmdline {

struct ReportStyle {
    std::size_t width = 100;     // wrap help at this many columns
    bool stdout_styled = false;  // bold headings where the stream is a terminal
    bool stderr_styled = false;
};

struct ErrorReport {
    int fd = 2;  // 1 for stdout, 2 for stderr
    int exit_status = exit_usage;
    std::string text;  // ends in a newline
};

// The stream an error's report goes to: stdout for requests, stderr otherwise.
inline int report_fd(const Error& error) { return error.is_request() ? 1 : 2; }

// Prepares `error` against `root` in the style of the stream it goes to and
// formats the report. Rendering happens here, once, for that stream.
ErrorReport report_error(Error error, const Command& root, const ReportStyle& style = {});
// The same against the root's resolved table.
ErrorReport report_error(Error error, const TableView& table, const ReportStyle& style = {});

// "error: <message>", a blank line, the usage and the hint, of an error
// already prepared for display.
std::string error_text(const Error& error, bool styled);

// Writes the report to its stream. False when it could not be written.
inline bool write_report(const ErrorReport& report) { return write_all(report.fd, report.text); }

}  // namespace cmdline
