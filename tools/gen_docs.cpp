// SPDX-License-Identifier: MIT
// Writes zorv's manual page and Markdown command reference from the grammar's
// own definitions, so neither can drift from what the parser accepts.
//
//   gen_docs --man FILE --date YYYY-MM-DD   the man(7) page
//   gen_docs --markdown FILE                the command reference
//
// The sections after the commands are the library front end's own, the
// same that `ZORV_GENERATE=man zorv` prints.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/frontend/docs.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"

namespace {

bool write_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "gen_docs: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::fprintf(stderr, "gen_docs: cannot write %s\n", path.c_str());
    return written && closed;
}

constexpr std::string_view markdown_banner =
    "<!-- Generated from the command definitions by gen_docs; do not edit.\n"
    "     Regenerate: cmake --build build --target update_docs -->\n\n";

int usage_error() {
    std::fputs("usage: gen_docs [--man FILE --date YYYY-MM-DD] [--markdown FILE]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string man_path;
    std::string markdown_path;
    std::string date;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return usage_error();
        if (flag == "--man") man_path = argv[++i];
        else if (flag == "--markdown") markdown_path = argv[++i];
        else if (flag == "--date") date = argv[++i];
        else return usage_error();
    }
    if ((man_path.empty() && markdown_path.empty()) || (!man_path.empty() && date.empty())) return usage_error();

    const cmdline::Command& root = zorv::root_command;
    if (!man_path.empty()) {
        cmdline::ManPage page;
        page.date = date;
        page.sections = cmdline::standard_sections(root);
        if (!write_file(man_path, cmdline::render_man_page(root, page))) return 1;
    }
    if (!markdown_path.empty()) {
        const std::string text =
            std::string(markdown_banner) + cmdline::render_markdown_reference(root, cmdline::standard_sections(root));
        if (!write_file(markdown_path, text)) return 1;
    }
    return 0;
}
