// SPDX-License-Identifier: MIT
#include "cmdline/frontend/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace cmdline {

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            // A signal can interrupt the call before any byte is taken, so the same remaining text
            // is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        // The kernel may take only part: after 4096 of 10000 bytes, the view holds the last 5904
        // and the loop goes on.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int report_write_failure(int fd, int error_number) {
    std::string message = "error: cannot write to ";
    message += fd == STDOUT_FILENO ? "standard output" : fd == STDERR_FILENO ? "standard error" : "the output";
    message += ": ";
    message += std::strerror(error_number);
    message += '\n';
    if (fd != STDERR_FILENO) write_all(STDERR_FILENO, message);
    return exit_failure;
}

int print_output(std::string_view text) {
    if (write_all(STDOUT_FILENO, text)) return exit_success;
    // errno still belongs to the failed write, as nothing runs in between that could overwrite it.
    return report_write_failure(STDOUT_FILENO, errno);
}

}  // namespace cmdline
