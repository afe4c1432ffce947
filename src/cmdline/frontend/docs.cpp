#include "cmdline/frontend/docs.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "cmdline/complete/shell.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/text/numbers.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
std::vector<ReferenceSection> standard_sections(const Command& root, std::vector<ReferenceSection> own) {
    const Table table(root);
    return standard_sections(table.view(), std::move(own));
}

std::vector<ReferenceSection> standard_sections(const TableView& table, std::vector<ReferenceSection> own) {
    const CommandRow& root = table.command(0);
    const std::string name(root.name);
    const bool versioned = !root.version.empty();
    std::vector<ReferenceSection> out;
    out.push_back({"Exit status",
                   "",
                   {
                       {"0", versioned ? "A command was parsed, or help or the version was asked for."
                                       : "A command was parsed, or help was asked for."},
                       {"1", "The output could not be written, or memory ran out."},
                       {"2", root.help_when_empty
                                 ? "The command line was rejected; a bare " + name +
                                       " included (it prints its help on standard error)."
                                 : std::string("The command line was rejected.")},
                   }});
    out.push_back({"Environment",
                   "",
                   {
                       {"NO_COLOR",
                        "When set and not empty, help and error messages carry no bold or colour. Without it they "
                        "are styled only when written to a terminal."},
                       {"COLUMNS",
                        "The width help is wrapped at, when it is a whole number from 1 to 1000; otherwise the "
                        "terminal's width, else 100 columns."},
                       {completion_variable(name),
                        "When set to bash, zsh or fish, " + name +
                            " prints that shell's completion script, or, when called back by it, completion "
                            "candidates."},
                   }});
    for (ReferenceSection& section : own) out.push_back(std::move(section));
    // The root's help flag as typed there: "--help", or "-h" when one of the
    // tool's own arguments took the long name; none at all when both were taken.
    std::string help_flag;
    for (const ArgRow& row : table.rows_of(0)) {
        if (row.generated == Generated::help) help_flag = table.text(row.typed);
    }
    if (help_flag.empty()) {
        if (root.has_subcommands)
            out.push_back({"See also", name + " help <COMMAND> prints the help of one command.", {}});
    } else {
        out.push_back({"See also",
                       root.has_subcommands
                           ? name + " " + help_flag + " and " + name +
                                 " help <COMMAND> print the help of the program or of one command."
                           : name + " " + help_flag + " prints the help of the program.",
                       {}});
    }
    if (versioned) out.push_back({"Version", "This page describes " + name + " " + std::string(root.version) + ".", {}});
    return out;
}

std::string generation_variable(std::string_view program) {
    std::string variable = completion_variable(program);
    variable.resize(variable.size() - std::string_view("COMPLETE").size());
    return variable + "GENERATE";
}

std::string page_date() {
    std::time_t when = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && epoch[0] != '\0') {
        if (const auto seconds = parse_unsigned(epoch, 253402300799)) when = static_cast<std::time_t>(*seconds);
    }
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return text;
}

std::expected<std::string, std::string> generate_document(std::string_view kind, const Command& root,
                                                          const std::vector<ReferenceSection>& sections,
                                                          std::string date) {
    if (kind == "man") {
        ManPage page;
        page.date = std::move(date);
        page.sections = sections;
        return render_man_page(root, page);
    }
    if (kind == "markdown") return render_markdown_reference(root, sections);
    std::string message = generation_variable(root.name()) + " names an unknown document ";
    utf8::append_quoted_word(message, kind);
    return std::unexpected(message + ": expected man or markdown");
}

}  // namespace cmdline
