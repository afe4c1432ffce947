// SPDX-License-Identifier: MIT
// Completion is for POSIX shells (bash, zsh, fish): on Windows the engine
// lists no file names, and a path's candidates are left to the shell.
#include "cmdline/complete/files.hpp"

namespace cmdline {

std::vector<std::string> list_files(std::string_view) { return {}; }

}  // namespace cmdline
