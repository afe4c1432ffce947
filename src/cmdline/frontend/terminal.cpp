// SPDX-License-Identifier: MIT
#include "cmdline/frontend/terminal.hpp"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>

#include "cmdline/text/numbers.hpp"

namespace cmdline {
namespace {

constexpr std::size_t default_width = 100;
constexpr std::uint64_t max_width = 1000;  // COLUMNS beyond this is taken as garbage

// The width of the terminal on stdout, or 0 when stdout is none.
std::size_t terminal_width() {
#ifdef _WIN32
    // The console's visible window, not its scroll-back buffer.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return 0;
    const long columns = static_cast<long>(info.srWindow.Right) - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
#else
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) return ws.ws_col;
    return 0;
#endif
}

}  // namespace

std::size_t help_width() {
    if (const char* columns = std::getenv("COLUMNS")) {
        const auto value = parse_unsigned(columns, max_width);
        if (value && *value > 0) return static_cast<std::size_t>(*value);
    }
    if (const std::size_t width = terminal_width(); width > 0) return width;
    return default_width;
}

bool colour_allowed() {
    const char* no_color = std::getenv("NO_COLOR");
    return no_color == nullptr || no_color[0] == '\0';
}

bool styled_stream(int fd, bool colour) {
    if (!colour) return false;
#ifdef _WIN32
    // A console shows escape sequences once asked to (Windows 10 on); one
    // that cannot, or a stream that is no console, gets plain text.
    if (::_isatty(fd) == 0) return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || ::GetConsoleMode(handle, &mode) == 0) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
    return ::isatty(fd) == 1;
#endif
}

}  // namespace cmdline
