// SPDX-License-Identifier: MIT
// The documents a tool's front end generates name its help flag as the tool
// keeps it: the generated flag yields a name one of the tool's own arguments
// takes, and the pages must not send a reader to that argument.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cmdline/frontend/docs.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;

// Checks how generated documents tell a reader to reach a tool's help. The fixtures give one
// spelling of the help flag to the tool's own argument: own_long_help takes --help and leaves -h
// to the generated flag, own_short_help does the reverse. They stand at namespace scope because
// args<...>() takes them as template arguments, which need static storage. Commands built from
// them go through standard_sections, then generate_document.
constexpr Arg own_long_help[] = {Arg::flag("hidden_files").long_name("help").help("Show hidden files")};
constexpr Arg own_short_help[] = {Arg::flag("human").short_name('h').help("Human-readable sizes")};
constexpr Command list_subcommand[] = {Command("list")};

// Yields the text of the first section with that title. "(none)" stands for its absence, so that a
// case can expect it for a command with neither a help flag nor subcommands.
std::string see_also(const Command& root) {
    for (const cmdline::ReferenceSection& section : cmdline::standard_sections(root)) {
        if (section.title == "See also") return section.text;
    }
    return "(none)";
}

TEST(Docs, SeeAlsoNamesTheHelpFlagTheToolKeeps) {
    struct Case {
        Command root;
        std::string_view see_also;
    };
    const Case cases[] = {
        {Command("ls"), "ls --help prints the help of the program."},
        {Command("ls").args<own_long_help>(), "ls -h prints the help of the program."},
        {Command("ls").args<own_short_help>(), "ls --help prints the help of the program."},
        {Command("ls").args<own_long_help>().subcommands<list_subcommand>(),
         "ls -h and ls help <COMMAND> print the help of the program or of one command."},
        {Command("ls").help_flag(false).subcommands<list_subcommand>(),
         "ls help <COMMAND> prints the help of one command."},
        {Command("ls").help_flag(false), "(none)"},
    };
    for (const Case& c : cases) EXPECT_EQ(see_also(c.root), c.see_also);
}

TEST(Docs, TheManualAndTheReferenceCarryIt) {
    constexpr Command root = Command("ls").args<own_long_help>();
    const auto sections = cmdline::standard_sections(root);
    const auto page = cmdline::generate_document("man", root, sections, "2001-09-09");
    ASSERT_TRUE(page) << page.error();
    EXPECT_NE(page->find("\\-h prints the help of the program."), std::string::npos) << *page;
    // The manual page writes a hyphen as \-, so the long spelling is looked for as \-\-help.
    // Finding it would send the reader to the hidden_files argument.
    EXPECT_EQ(page->find("\\-\\-help prints"), std::string::npos) << *page;
    const auto reference = cmdline::generate_document("markdown", root, sections, "");
    ASSERT_TRUE(reference) << reference.error();
    EXPECT_NE(reference->find("ls -h prints the help of the program."), std::string::npos) << *reference;
}

}  // namespace

namespace {

// An unknown kind is answered with the kinds this tool has.
TEST(Docs, AnUnknownKindNamesTheKindsTheToolAnswers) {
    struct Case {
        Command root;
        std::string_view expected;
    };
    const Case cases[] = {
        {Command("ls"), "man, markdown or schema"},
        {Command("ls").agent_interface(false), "man or markdown"},
    };
    for (const Case& c : cases) {
        // Empty sections and an empty date are enough for a kind that is refused. The variable in
        // the message follows the command's name: ls gives LS_GENERATE.
        const auto document = cmdline::generate_document("pdf", c.root, {}, "");
        ASSERT_FALSE(document);
        EXPECT_EQ(document.error(), "LS_GENERATE names an unknown document 'pdf': expected " + std::string(c.expected));
    }
}

}  // namespace
