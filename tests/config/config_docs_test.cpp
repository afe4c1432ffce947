// SPDX-License-Identifier: MIT
// What the engine says of a tool's files: the help note on each argument a
// file sets, the manual's Files section, and the template of the file, which
// read back as it is changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "cmdline/frontend/docs.hpp"
#include "cmdline/help/config_template.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/help/man.hpp"
#include "config_fixture.hpp"

namespace {

using namespace config_fixture;

std::string help_of(std::uint32_t command, std::string_view path) {
    cmdline::HelpStyle wide;
    // Wide enough that the long notes looked for below stay on one line; a line break inside a
    // note would make the substring searches miss it.
    wide.width = 200;
    return cmdline::render_help(table, command, path, wide);
}

TEST(ConfigDocs, HelpNotesTheKeyOfEachArgumentAFileSets) {
    // Commands are numbered by their place in the table: 0 is the root and 1 is list, so a command
    // put before list would need a new number here.
    const std::string list = help_of(1, "tool list");
    EXPECT_NE(list.find("At most this many [env: TOOL_LIMIT] [config: list.limit] [default: 20] [range: 1..=1000]"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("[config: list.verbose]"), std::string::npos);
    // Positionals, --config itself and the generated flags take no key.
    EXPECT_EQ(list.find("[config: list.pattern]"), std::string::npos);
    EXPECT_EQ(list.find("[config: config]"), std::string::npos);
    EXPECT_EQ(list.find("[config: list.help]"), std::string::npos);
    EXPECT_NE(list.find("Say less [config: quiet]"), std::string::npos) << list;
    const std::string root = help_of(0, "tool");
    EXPECT_NE(root.find("--config <FILE>"), std::string::npos) << root;
}

TEST(ConfigDocs, TheManualListsTheFilesAndEveryKey) {
    const auto sections = cmdline::standard_sections(table.view());
    // Both pointers point into sections, which therefore has to live, unchanged, until their last
    // use below. Null means the title was not found, and the asserts stop the test before either
    // is followed.
    const cmdline::ReferenceSection* files = nullptr;
    const cmdline::ReferenceSection* environment = nullptr;
    for (const auto& s : sections) {
        if (s.title == "Files") files = &s;
        if (s.title == "Environment") environment = &s;
    }
    ASSERT_NE(files, nullptr);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->items.back().term, "TOOL_CONFIG");
    std::vector<std::string> terms;
    for (const auto& item : files->items) terms.push_back(item.term);
    // Order counts as well as content: the file's own path first, then the root's key, then the
    // commands' keys under their tables. The check on items[4] further down rests on this order,
    // index 4 being list.limit.
    const std::vector<std::string> expected = {
        "$XDG_CONFIG_HOME/tool/config.toml", "quiet", "list.all", "list.done", "list.limit", "list.tag",
        "list.verbose", "list.ratio", "list.order", "list.path", "push.repo", "export.json", "export.csv",
        "remote.add.url"};
    EXPECT_EQ(terms, expected);
    EXPECT_EQ(files->items[4].text, "At most this many. Takes an integer.");
    cmdline::ManPage manual;
    manual.date = "2024-01-01";
    manual.sections = sections;
    const std::string page = cmdline::render_man_page(root, manual);
    EXPECT_NE(page.find(".SH \"FILES\""), std::string::npos);
}

class ConfigTemplate : public ConfigFiles {};

TEST_F(ConfigTemplate, ReadBackItChangesNothing) {
    const std::string text = cmdline::render_config_template(table, "~/.config/tool/config.toml");
    EXPECT_NE(text.find("[list]\n# Every entry (a boolean)\n# all = false\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# limit = 20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# path = \"notes \\\"main\\\".txt\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[remote.add]\n"), std::string::npos) << text;
    // push needs its --repo here, as a missing required option would fail the parse before any
    // value could be compared.
    const std::vector<std::vector<std::string_view>> lines = {{"list"}, {"list", "--all", "-vv"}, {"push", "--repo", "r"},
                                                              {"remote", "add", "--url", "u"}, {"export", "--csv"}};
    // Taken before the template is written, so these are the values with no usual file at all.
    std::vector<std::vector<std::string>> without;
    for (const auto& words : lines) {
        auto parsed = parse(words);
        ASSERT_TRUE(parsed) << parsed.error().message;
        without.push_back(all_values(*parsed));
    }
    write(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto parsed = parse(lines[i]);
        ASSERT_TRUE(parsed) << parsed.error().message;
        // The source is checked beside the value, since a setting left active at its default would
        // give the same value and yet come from the file.
        for (const cmdline::MatchedValue& v : chosen(*parsed).values()) EXPECT_NE(v.source(), cmdline::ValueSource::file);
        EXPECT_EQ(all_values(*parsed), without[i]);
    }
    // Each line uncommented is a setting the tool takes: the defaults, as a file.
    std::string uncommented;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // "# limit = 20" becomes "limit = 20". A line without " = " stays a comment, as does one
        // that ends in " = ", which has no value to offer and would be a syntax error once
        // uncommented.
        if (line.starts_with("# ") && line.find(" = ") != std::string::npos && !line.ends_with(" = ")) line.erase(0, 2);
        uncommented += line + '\n';
    }
    write(uncommented);
    auto parsed = parse({"list"});
    ASSERT_TRUE(parsed) << parsed.error().message << "\n" << uncommented;
    // 20 is also the default, so the value alone could not tell whether the file was read; the
    // source can.
    EXPECT_EQ(chosen(*parsed).find("limit")->source(), cmdline::ValueSource::file);
    EXPECT_EQ(chosen(*parsed).text("limit").value(), "20");
    EXPECT_EQ(chosen(*parsed).text("path").value(), "notes \"main\".txt");
}

}  // namespace
