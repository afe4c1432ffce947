// SPDX-License-Identifier: MIT
#include "cmdline/frontend/terminal.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "cmdline/text/numbers.hpp"

namespace cmdline {
namespace {

constexpr std::size_t default_width = 100;
constexpr std::uint64_t max_width = 1000;  // COLUMNS beyond this is taken as garbage

}  // namespace

std::size_t help_width() {
    if (const char* columns = std::getenv("COLUMNS")) {
        const auto value = parse_unsigned(columns, max_width);
        if (value && *value > 0) return static_cast<std::size_t>(*value);
    }
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return default_width;
}

bool colour_allowed() {
    const char* no_color = std::getenv("NO_COLOR");
    return no_color == nullptr || no_color[0] == '\0';
}

bool styled_stream(int fd, bool colour) { return colour && ::isatty(fd) == 1; }

}  // namespace cmdline
