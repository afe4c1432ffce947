// SPDX-License-Identifier: MIT
// What a program asks of the terminal before it shows a text: the width to
// wrap help at and whether a stream gets colour. Asked only when a text is
// about to be shown, never on the way to a tool's own work.
#pragma once

#include <cstddef>

namespace cmdline {

// COLUMNS when it is a whole number from 1 to 1000, else the width of the
// terminal on stdout, else 100.
std::size_t help_width();

// Colour follows the no-color.org convention: a non-empty NO_COLOR turns it
// off; otherwise only a terminal gets escape sequences.
bool colour_allowed();
bool styled_stream(int fd, bool colour);

}  // namespace cmdline
