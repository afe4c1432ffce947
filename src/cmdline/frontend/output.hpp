// SPDX-License-Identifier: MIT
// Writing a tool's output the way a command-line program should: all of it,
// with one write(2) call per text, and a failed write turned into exit
// status 1 with a message on stderr (while stderr still works).
#pragma once

#include <string_view>

namespace cmdline {

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = 1;  // output could not be written, memory ran out
inline constexpr int exit_usage = 2;    // the command line was rejected

// Writes all of `text` to `fd`, retrying after signals and short writes.
// False (errno set) when it could not be written.
bool write_all(int fd, std::string_view text);

// Writes `text` to stdout. The exit status: 0, or 1 once a message saying why
// the output could not be written has gone to stderr.
int print_output(std::string_view text);

// "error: cannot write to standard output: <reason>" on stderr, for the errno
// of a failed write to `fd`; returns exit_failure.
int report_write_failure(int fd, int error_number);

}  // namespace cmdline
