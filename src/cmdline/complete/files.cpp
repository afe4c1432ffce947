// SPDX-License-Identifier: MIT
#include "cmdline/complete/files.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace cmdline {

std::vector<std::string> list_files(std::string_view typed, bool directories_only) {
    const std::size_t slash = typed.rfind('/');
    // The slash stays with the directory: "src/ma" splits into "src/" and prefix "ma", while plain
    // "ma" leaves the directory empty.
    const std::string_view directory = slash == std::string_view::npos ? std::string_view() : typed.substr(0, slash + 1);
    const std::string_view prefix = typed.substr(directory.size());

    std::string path(directory);
    if (directory.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return {};
        // Only the path to open gets the home directory; candidates are built from `directory`, so
        // they still start with "~/" as typed.
        path = std::string(home) + std::string(directory.substr(1));
    }
    if (path.empty()) path = ".";

    std::vector<std::string> out;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return out;
    if (path.back() != '/') path += '/';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name.starts_with('.') && !prefix.starts_with('.')) continue;
        if (!name.starts_with(prefix)) continue;
        std::string candidate(directory);
        candidate += name;
        bool is_directory = entry->d_type == DT_DIR;
        // The entry type does not say what a link points to, and some file systems report none at
        // all, so stat, which follows links, decides. A dangling link fails there and counts as a
        // non-directory.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info{};
            is_directory = ::stat((path + std::string(name)).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (is_directory) {
            candidate += '/';
        } else if (directories_only) {
            continue;
        }
        out.push_back(std::move(candidate));
    }
    ::closedir(dir);
    // readdir returns entries in no particular order, so sorting is what makes the result stable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace cmdline
