// SPDX-License-Identifier: MIT
#include "cmdline/frontend/docs.hpp"

#include <cstdio>
#include <vector>
#include <cstdlib>
#include <ctime>

#include "cmdline/complete/shell.hpp"
#include "cmdline/definition/engine_variables.hpp"
#include "cmdline/definition/table.hpp"
#include "cmdline/text/numbers.hpp"
#include "cmdline/help/config_template.hpp"
#include "cmdline/help/help_model.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"
#include "cmdline/definition/file_settings.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {
namespace {

// Where a tool that reads configuration files finds them, and every key.
ReferenceSection files_section(const TableView& table) {
    // Row 0 is the root command. Its name is copied into a string because the file path, the
    // variable names and the prose below are all built from it by concatenation.
    const std::string name(table.command(0).name);
    // The section starts with one item, the user's usual file. The loop below appends the keys
    // after it, so the page shows the file's location first and then what may stand in it.
    ReferenceSection files{
        "Files",
        "Settings are read from TOML files, lowest first: the usual file, then each file " + engine_variable(name, EngineVariable::config) +
            " names, then each file given with --config; a later file wins over an earlier one, the environment "
            "over every file, and the command line over all. The keys are the arguments' ids: the program's own "
            "at the top of a file, each command's in the table of its name ([list], or [remote.add] below "
            "another). " + name + " reads a file's value as it reads the same value typed, and refuses an "
            "unknown key or a value of another type, naming the file, line and column. " +
            engine_variable(name, EngineVariable::generate) + "=config prints a template of every key.",
        {{usual_config_file(name), "The user's settings; ~/.config/" + name +
                                       "/config.toml when XDG_CONFIG_HOME is unset or not absolute. It need not exist."}}};
    // Adds one item per argument, in table order. An argument is left out when a file cannot set
    // it, when its command is not a listed one, or when no key path can be formed for it.
    for (const ArgRow& row : table.rows()) {
        if (!file_settable(table, row) || !listed_command(table, row.command)) continue;
        std::optional<std::string> key = toml_key_path(table, row);
        if (!key) continue;
        // Joins the help text and the value's shape into sentences. Trailing blanks go first so
        // that the period check sees the last real character: "Output file\n" becomes "Output
        // file. Takes ...", help that already ends in a period gets no second one, and empty help
        // leaves only the "Takes" sentence.
        std::string text(row.help);
        while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos) text.pop_back();
        if (!text.empty() && text.back() != '.') text += '.';
        if (!text.empty()) text += ' ';
        text += "Takes " + file_shape_text(file_shape(row)) + ".";
        files.items.push_back({std::move(*key), std::move(text)});
    }
    return files;
}

}  // namespace

// Resolves the definition into a table and hands on a view of it. The table is a local that lives
// until the other overload has returned, so the view stays valid throughout that call.
std::vector<ReferenceSection> standard_sections(const Command& root, std::vector<ReferenceSection> own) {
    const Table table(root);
    return standard_sections(table.view(), std::move(own));
}

// Builds the sections in the order they are printed: exit status, environment, files (only for a
// tool with a configuration file row), the tool's own, "See also", then the version. `own` is
// taken by value so that its sections can be moved out below.
std::vector<ReferenceSection> standard_sections(const TableView& table, std::vector<ReferenceSection> own) {
    const CommandRow& root = table.command(0);
    const std::string name(root.name);
    // Decides two things that must agree: whether status 0 mentions asking for the version, and
    // whether the page closes with a "Version" section.
    const bool versioned = !root.version.empty();
    std::vector<ReferenceSection> out;
    out.push_back({"Exit status",
                   "",
                   {
                       {"0", versioned ? "A command was parsed, or help or the version was asked for."
                                       : "A command was parsed, or help was asked for."},
                       {"1", "The output could not be written, or memory ran out."},
                       {"2", std::string(config_files_row(table) != nullptr
                                             ? "The command line or a configuration file was rejected"
                                             : "The command line was rejected") +
                                 (root.help_when_empty
                                      ? "; a bare " + name + " included (it prints its help on standard error)."
                                      : std::string("."))},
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
                       {engine_variable(name, EngineVariable::complete),
                        "When set to bash, zsh or fish, " + name +
                            " prints that shell's completion script, or, when called back by it, completion "
                            "candidates."},
                   }});
    // `out.back()` is still the Environment section here, so the extra variable has to be added
    // before the Files section is pushed; in the other order it would land among the files.
    if (config_files_row(table) != nullptr) {
        out.back().items.push_back(
            {engine_variable(name, EngineVariable::config), "Configuration files to read after the usual one, separated by ':'; each must exist."});
        out.push_back(files_section(table));
    }
    for (ReferenceSection& section : own) out.push_back(std::move(section));
    // The root's help flag as typed there: "--help", or "-h" when one of the
    // tool's own arguments took the long name; none at all when both were taken.
    std::string help_flag;
    for (const ArgRow& row : table.rows_of(0)) {
        if (row.generated == Generated::help) help_flag = table.text(row.typed);
    }
    // Without a help flag the page can only point to the `help` command, which is mentioned just
    // for a root that has subcommands. A tool with neither gets no "See also" section.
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

// The variable is left unexpanded, because the result is text for a reader and not a path to open:
// "prog" gives "$XDG_CONFIG_HOME/prog/config.toml".
std::string usual_config_file(std::string_view program) {
    return "$XDG_CONFIG_HOME/" + std::string(program) + "/config.toml";
}

std::string page_date() {
    // The current time is the fallback. It stays in place when the variable below is unset, empty
    // or not accepted as a number.
    std::time_t when = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && epoch[0] != '\0') {
        // 253402300799 is 9999-12-31 23:59:59 UTC, the last second whose year still fits the four
        // digits of the date format.
        if (const auto seconds = parse_unsigned(epoch, 253402300799)) when = static_cast<std::time_t>(*seconds);
    }
    std::tm utc{};
    // Converting to UTC and not to local time makes the same epoch value give the same date in
    // every time zone.
    gmtime_r(&when, &utc);
    char text[48];
    // `tm_year` counts from 1900 and `tm_mon` from 0, hence the two additions. An epoch of 86400
    // has year 70, month 0 and day 2, and prints as "1970-01-02".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return text;
}

cmdline::expected<std::string, std::string> generate_document(std::string_view kind, const Command& root,
                                                          const std::vector<ReferenceSection>& sections,
                                                          std::string date) {
    const Table table(root);
    return generate_document(kind, table.view(), sections, std::move(date));
}

// Picks the renderer by exact, case-sensitive match on `kind`; whatever matches no branch falls
// through to the error message at the end. Only the manual page uses `date`.
cmdline::expected<std::string, std::string> generate_document(std::string_view kind, const TableView& table,
                                                          const std::vector<ReferenceSection>& sections,
                                                          std::string date) {
    const CommandFacts& root = table.command(0);
    if (kind == "man") {
        ManPage page;
        page.date = std::move(date);
        page.sections = sections;
        return render_man_page(table, page);
    }
    if (kind == "markdown") return render_markdown_reference(table, sections);
    // A tool without a file reader does not take this branch, so "config" is then reported as
    // unknown, and the list of expected kinds below leaves it out under the same condition.
    if (kind == "config" && root.file_reader != nullptr)
        return render_config_template(table, "~/.config/" + std::string(root.name) + "/config.toml");
    std::string message = engine_variable(root.name, EngineVariable::generate) + " names an unknown document ";
    utf8::append_quoted_word(message, kind);
    // The kinds this tool answers: `schema` is answered before here (frontend/run.cpp) when it has the agent interface.
    std::vector<std::string_view> kinds{"man", "markdown"};
    if (root.file_reader != nullptr) kinds.push_back("config");
    if (root.agent_interface) kinds.push_back("schema");
    message += ": expected ";
    // Joins the kinds as prose, with " or " before the last and commas between the others: two
    // kinds read "man or markdown", four read "man, markdown, config or schema".
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) message += i + 1 == kinds.size() ? " or " : ", ";
        message += kinds[i];
    }
    return cmdline::unexpected(std::move(message));
}

}  // namespace cmdline
