// SPDX-License-Identifier: MIT
// Reading generated help texts in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The names an entry of the "Commands:" section lists, in the order shown.
// Entries are indented by two blanks; the wrapped lines of a long about text
// are indented deeper and name nothing.
inline std::vector<std::string> listed_commands(std::string_view help) {
    std::vector<std::string> names;
    // Help always opens with the about text, so the heading follows a line.
    constexpr std::string_view heading = "\nCommands:\n";
    std::size_t pos = help.find(heading);
    if (pos == std::string_view::npos) return names;
    pos += heading.size();
    while (pos < help.size()) {
        std::size_t end = help.find('\n', pos);
        if (end == std::string_view::npos) end = help.size();
        const std::string_view line = help.substr(pos, end - pos);
        if (line.empty()) break;
        if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ') {
            const std::string_view rest = line.substr(2);
            names.emplace_back(rest.substr(0, rest.find(' ')));
        }
        pos = end + 1;
    }
    return names;
}

}  // namespace test_support
