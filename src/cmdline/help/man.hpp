// SPDX-License-Identifier: MIT
// The manual-page renderer of the help model: a whole command tree as one
// man(7) page (NAME, SYNOPSIS, DESCRIPTION, OPTIONS, COMMANDS, then the
// sections the program adds), with every text escaped for roff.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/help/reference.hpp"

namespace cmdline {

struct ManPage {
    std::string section = "1";
    std::string date;                      // "2024-05-31"; the page's last change
    std::string source;                    // footer, e.g. "prog 1.2.3"; the root's name and version when empty
    std::string manual = "User Commands";  // header
    std::vector<ReferenceSection> sections;  // after COMMANDS, in this order
};

std::string render_man_page(const TableView& table, const ManPage& page);
// The same for a root without a table at hand: it is resolved for the call.
std::string render_man_page(const Command& root, const ManPage& page);

// `text` as roff input: one or more text lines that print it as written
// (backslashes, hyphens, quotes, backquotes, non-ASCII characters, a leading
// dot or apostrophe). Lines are joined by the filling; a blank line in `text`
// separates paragraphs.
std::string roff_text(std::string_view text);

// `text` as a quoted macro argument on the line of a macro such as .SH.
std::string roff_argument(std::string_view text);

}  // namespace cmdline
