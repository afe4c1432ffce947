// SPDX-License-Identifier: MIT
// File names for completion, listed by the program itself: what is typed is
// only ever a directory to read and a prefix to match, never expanded or run
// ("$HOME/x" and "$(cmd)" are names like any other).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

// The entries of the directory part of `typed` (up to its last '/'; the
// current directory when there is none) whose names start with the rest,
// each as `typed`'s directory part and the name, a directory's with a '/'
// after it; sorted. Names starting with '.' only when the rest does; "." and
// ".." never. A leading "~/" stands for $HOME, and stays as typed. A link to
// a directory is a directory. With `directories_only`, other files are left
// out (where only a directory is taken).
std::vector<std::string> list_files(std::string_view typed, bool directories_only = false);

}  // namespace cmdline
