// Writes zorv's manual page and Markdown command reference from the grammar's
// own definitions, so neither can drift from what the parser accepts.
//
//   gen_docs --man FILE --date YYYY-MM-DD   the man(7) page
//   gen_docs --markdown FILE                the command reference
//
// The sections below describe the front end in app/main.cpp; keep them in
// step with it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"

namespace {

std::vector<cmdline::ReferenceSection> program_sections() {
    const std::string version = std::string(zorv::program_name) + " " + std::string(zorv::program_version);
    return {
        {"Exit status",
         "",
         {
             {"0", "A command was parsed, or help or the version was asked for."},
             {"1", "The output could not be written, or memory ran out."},
             {"2", "The command line was rejected; a bare zorv included (it prints its help on standard error)."},
         }},
        {"Environment",
         "",
         {
             {"NO_COLOR",
              "When set and not empty, help and error messages carry no bold or colour. Without it they are "
              "styled only when written to a terminal."},
             {"COLUMNS",
              "The width help is wrapped at, when it is a whole number from 1 to 1000; otherwise the "
              "terminal's width, else 100 columns."},
             {"ZORV_COMPLETE", "When set to bash, zsh or fish, zorv prints that shell's completion script, or, when called back by it, completion candidates."},
         }},
        {"See also", "zorv --help and zorv help <COMMAND> print the help of the program or of one command.", {}},
        {"Version", "This page describes " + version + ".", {}},
    };
}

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
        page.sections = program_sections();
        if (!write_file(man_path, cmdline::render_man_page(root, page))) return 1;
    }
    if (!markdown_path.empty()) {
        const std::string text =
            std::string(markdown_banner) + cmdline::render_markdown_reference(root, program_sections());
        if (!write_file(markdown_path, text)) return 1;
    }
    return 0;
}
