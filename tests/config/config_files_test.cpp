// SPDX-License-Identifier: MIT
// Values from configuration files as a tool meets them: tables of files ×
// command lines × environment with the value and source each argument ends
// with, every error with its file, line and column, and the way back.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/record/record_origins.hpp"
#include "cmdline/text/utf8.hpp"
#include "cmdline/unparse/unparse.hpp"
#include "config_fixture.hpp"

namespace {

using cmdline::ErrorKind;
using cmdline::ValueSource;
using namespace config_fixture;

// The value of `id` in the deepest command chosen that has it, else in those above.
const cmdline::MatchedValue* find(const cmdline::Matches& root, std::string_view id) {
    // Runs from the root to the deepest subcommand chosen; the walk back over it below makes the
    // nearest command win. The pointer returned points into the matches given, so they must
    // outlive it.
    std::vector<const cmdline::Matches*> chain{&root};
    while (chain.back()->subcommand()) chain.push_back(chain.back()->subcommand()->matches.get());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const cmdline::MatchedValue* v = (*it)->find(id)) return v;
    }
    return nullptr;
}

struct SourceCase {
    std::string_view name;
    std::string_view file;  // the usual file; none when empty
    std::vector<std::string_view> words;
    Variables variables;
    std::string_view id;
    // The text shown() gives: 0 or 1 for a flag, the number for a count, the items joined by
    // commas for a list, so an empty list is the empty text.
    std::string_view value;
    ValueSource source;
    // Counted from 1, and the place of the value, not of its key: in "limit = 50" on the second
    // line the 5 stands at 2:9. Compared only when source is file; the other cases leave both at
    // 0.
    std::uint32_t line = 0;  // where a file's value stands
    std::uint32_t column = 0;
};

TEST_F(ConfigFiles, EachValueComesFromTheHighestSourceThatGivesIt) {
    // The rows on arguments that exclude one another show that a file's value gives way to a rival
    // from a stronger source instead of raising a conflict: with all = true in the file and --done
    // typed, all stays 0 and counts as the default.
    const SourceCase cases[] = {
        {"a file sets an option", "[list]\nlimit = 50\n", {"list"}, {}, "limit", "50", ValueSource::file, 2, 9},
        {"the command line wins", "[list]\nlimit = 50\n", {"list", "--limit", "7"}, {}, "limit", "7",
         ValueSource::command_line},
        {"the environment wins over files", "[list]\nlimit = 50\n", {"list"}, {{"TOOL_LIMIT", "9"}}, "limit", "9",
         ValueSource::environment},
        {"no file: the default", "", {"list"}, {}, "limit", "20", ValueSource::default_value},
        {"a file without the key: the default", "[list]\nall = true\n", {"list"}, {}, "limit", "20",
         ValueSource::default_value},
        {"a flag", "[list]\nall = true\n", {"list"}, {}, "all", "1", ValueSource::file, 2, 7},
        {"a flag the command line excludes is not taken", "[list]\nall = true\n", {"list", "--done"}, {}, "all", "0",
         ValueSource::default_value},
        {"a member a variable excludes is not taken", "[export]\njson = true\n", {"export"}, {{"TOOL_CSV", "true"}},
         "json", "0", ValueSource::default_value},
        {"a list", "[list]\ntag = [\"a\", \"b\"]\n", {"list"}, {}, "tag", "a,b", ValueSource::file, 2, 7},
        {"an empty list is a value", "[list]\ntag = []\n", {"list"}, {}, "tag", "", ValueSource::file, 2, 7},
        {"a list given on the command line replaces the file's", "[list]\ntag = [\"a\", \"b\"]\n",
         {"list", "--tag", "c"}, {}, "tag", "c", ValueSource::command_line},
        {"a count", "[list]\nverbose = 2\n", {"list"}, {}, "verbose", "2", ValueSource::file, 2, 11},
        {"a count on the command line wins whole", "[list]\nverbose = 2\n", {"list", "-v"}, {}, "verbose", "1",
         ValueSource::command_line},
        {"a float for a double", "[list]\nratio = 0.25\n", {"list"}, {}, "ratio", "0.25", ValueSource::file, 2, 9},
        {"an integer for a double", "[list]\nratio = 3\n", {"list"}, {}, "ratio", "3", ValueSource::file, 2, 9},
        {"an enumeration", "[list]\norder = \"oldest\"\n", {"list"}, {}, "order", "oldest", ValueSource::file, 2, 9},
        {"a path, byte for byte", "[list]\npath = \"a b\\\\c\"\n", {"list"}, {}, "path", "a b\\c", ValueSource::file,
         2, 8},
        {"letters other than ASCII in strings and comments", "# caf\u00e9\n[list] # \u00e9t\u00e9\npath = '\u00e9'\n",
         {"list"}, {}, "path", "\u00e9", ValueSource::file, 3, 8},
        {"a nested command's table", "[remote.add]\nurl = \"u\"\n", {"remote", "add"}, {}, "url", "u",
         ValueSource::file, 2, 7},
        {"a global at the top", "quiet = true\n", {"list"}, {}, "quiet", "1", ValueSource::file, 1, 9},
        {"a global given below its command wins", "quiet = false\n", {"list", "-q"}, {}, "quiet", "1",
         ValueSource::command_line},
        {"a required option a file satisfies", "[push]\nrepo = \"r\"\n", {"push"}, {}, "repo", "r", ValueSource::file,
         2, 8},
        {"a table of another command changes nothing", "[push]\nrepo = \"r\"\n", {"list"}, {}, "limit", "20",
         ValueSource::default_value},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before wrote. A file that is not there is no error for remove, so
        // the first case passes too.
        std::filesystem::remove(usual());
        if (!c.file.empty()) write(c.file);
        // The copy is put back at the end of the loop, after the second parse, because the round
        // trip has to run in the same environment as the first. insert adds names and leaves one
        // already set as it is.
        Variables saved = variables_;
        variables_.insert(c.variables.begin(), c.variables.end());
        auto parsed = parse(c.words);
        ASSERT_TRUE(parsed) << parsed.error().message;
        const cmdline::MatchedValue* v = find(*parsed, c.id);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shown(*v), c.value);
        EXPECT_EQ(v->source(), c.source);
        if (c.source == ValueSource::file) {
            ASSERT_NE(v->cell.origin.file, nullptr);
            EXPECT_EQ(v->cell.origin.file->file, "~/xdg/tool/config.toml");
            EXPECT_EQ(v->cell.origin.file->line, c.line);
            EXPECT_EQ(v->cell.origin.file->column, c.column);
        }
        // The way back: the words parse to the same values in the same environment and files.
        auto words = cmdline::unparse(table, *parsed);
        ASSERT_TRUE(words) << words.error().message;
        // The first word unparse gives is the program name, which parse is not given here. The
        // views point into words, so words has to stay alive until the second parse is done.
        std::vector<std::string_view> again(words->begin() + 1, words->end());
        auto reparsed = parse(again);
        ASSERT_TRUE(reparsed) << reparsed.error().message;
        EXPECT_EQ(all_values(*reparsed), all_values(*parsed));
        variables_ = saved;
    }
}

TEST_F(ConfigFiles, LaterFilesWinOverEarlierOnes) {
    // limit stands in all three files and tag in this one alone, so the pair returned below tells
    // which file won a key and whether the other keys survive.
    write("[list]\nlimit = 5\ntag = [\"usual\"]\n");
    const std::string second = write("[list]\nlimit = 6\n", "second.toml");
    const std::string third = write("[list]\n\nlimit = 7\n", "third.toml");
    const auto limit_of = [&](std::vector<std::string_view> words) {
        auto parsed = parse(std::move(words));
        // EXPECT and not ASSERT, because ASSERT leaves by a plain return, which a lambda that
        // returns a pair cannot have. A failed parse gives two empty texts, which match none of
        // the expectations.
        EXPECT_TRUE(parsed) << parsed.error().message;
        if (!parsed) return std::pair<std::string, std::string>();
        return std::pair(shown(*find(*parsed, "limit")), shown(*find(*parsed, "tag")));
    };
    EXPECT_EQ(limit_of({"list"}).first, "5");
    variables_["TOOL_CONFIG"] = second;
    using Pair = std::pair<std::string, std::string>;
    // Files are merged key by key: second.toml gives limit 6, and tag, which it lacks, still comes
    // from the usual file.
    EXPECT_EQ(limit_of({"list"}), Pair("6", "usual"));
    // --config stands above TOOL_CONFIG, before the subcommand or after it; when it is given
    // twice, the later one wins, here second.toml with 6.
    EXPECT_EQ(limit_of({"list", "--config", third}).first, "7");
    EXPECT_EQ(limit_of({"--config", third, "list"}).first, "7");
    EXPECT_EQ(limit_of({"list", "--config", third, "--config=" + second}).first, "6");
    // A colon separates the paths, and the empty one between two colons is passed over. The last
    // path wins, so the order third, second gives 6.
    variables_["TOOL_CONFIG"] = third + "::" + second;
    EXPECT_EQ(limit_of({"list"}).first, "6");
    // A file's key replaces the earlier one whole: where it stands is the later file's.
    variables_["TOOL_CONFIG"] = third;
    auto parsed = parse({"list"});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(find(*parsed, "limit")->cell.origin.file->line, 3u);
    EXPECT_EQ(find(*parsed, "limit")->cell.origin.file->file, "~/third.toml");
}

TEST_F(ConfigFiles, WithoutAHomeOrWithARelativeXdgDirectoryTheUsualFileIsLookedForElsewhere) {
    // This file under xdg stays in place with 5, while the one under ~/.config says 8: the value
    // shows which place was searched once XDG_CONFIG_HOME is relative.
    write("[list]\nlimit = 5\n");
    variables_["XDG_CONFIG_HOME"] = "relative";
    std::filesystem::create_directories(home_ / ".config" / "tool");
    write("[list]\nlimit = 8\n", ".config/tool/config.toml");
    auto parsed = parse({"list"});
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(shown(*find(*parsed, "limit")), "8");
    // With neither XDG_CONFIG_HOME nor HOME there is no place to look, so limit falls back to its
    // default although both files still exist.
    variables_.clear();
    parsed = parse({"list"});
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(find(*parsed, "limit")->source(), ValueSource::default_value);
}

TEST_F(ConfigFiles, AMissingUsualFileUnderHomeIsNoError) {
    // The most common setup: XDG_CONFIG_HOME unset, nothing in ~/.config.
    variables_.erase("XDG_CONFIG_HOME");
    const struct {
        std::string_view name;
        std::string_view home_file;  // under the scratch home; none when empty
        // As origin_text writes it: "the default", or the path with line and column. The same
        // content is written in each case that has a file, so the source alone tells whether it
        // was read.
        std::string_view source;     // of limit
    } cases[] = {
        {"no ~/.config at all", "", "the default"},
        {"~/.config without the tool's directory", ".config/other/config.toml", "the default"},
        {"the tool's directory without the file", ".config/tool/other.toml", "the default"},
        {"the file", ".config/tool/config.toml", "~/.config/tool/config.toml:2:9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home_ / ".config");
        if (!c.home_file.empty()) {
            std::filesystem::create_directories((home_ / c.home_file).parent_path());
            write("[list]\nlimit = 5\n", c.home_file);
        }
        auto parsed = parse({"list"});
        ASSERT_TRUE(parsed) << parsed.error().message;
        EXPECT_EQ(cmdline::origin_text(find(*parsed, "limit")->cell.origin), c.source);
    }
}

TEST_F(ConfigFiles, TheUsualFileIsLookedForWhereTheVariablesSay) {
    const struct {
        // Unset and empty are told apart here, although both lead to ~/.config: nullopt leaves the
        // name out of the map, "" puts it there with no text.
        std::optional<std::string_view> xdg;
        std::optional<std::string_view> home;
        std::optional<std::string_view> path;  // none: no usual file
    } cases[] = {
        {"/x", "/h", "/x/tool/config.toml"},
        {"/x/", "/h", "/x/tool/config.toml"},
        {"/", "/h", "/tool/config.toml"},
        {std::nullopt, "/h", "/h/.config/tool/config.toml"},
        {"", "/h", "/h/.config/tool/config.toml"},
        {"relative", "/h", "/h/.config/tool/config.toml"},
        {std::nullopt, "/h//", "/h/.config/tool/config.toml"},
        // A home of "/" is a home: its .config is the rule, and so no accident.
        {std::nullopt, "/", "/.config/tool/config.toml"},
        {std::nullopt, "//", "/.config/tool/config.toml"},
        // No file relative to where the tool runs, nor from no home at all.
        {std::nullopt, "", std::nullopt},
        {std::nullopt, "relative", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {"relative", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg.value_or("(unset)")) + " " + std::string(c.home.value_or("(unset)")));
        Variables variables;
        if (c.xdg) variables["XDG_CONFIG_HOME"] = *c.xdg;
        if (c.home) variables["HOME"] = *c.home;
        EXPECT_EQ(cmdline::usual_file("tool", cmdline::Environment::of(variables)), c.path);
    }
    // Parsing with such a home reads nothing by accident and does not fail.
    for (std::string_view home : {"", "/", "relative"}) {
        // Replaces the whole map, so XDG_CONFIG_HOME is gone as well and HOME alone decides. For
        // "/" the usual file is /.config/tool/config.toml, so the test counts on the machine
        // having none.
        variables_ = {{"HOME", std::string(home)}};
        auto parsed = parse({"list"});
        ASSERT_TRUE(parsed) << parsed.error().message;
        EXPECT_EQ(find(*parsed, "limit")->source(), ValueSource::default_value);
    }
}

TEST_F(ConfigFiles, AFilesGlobalArgumentsAreTakenWhereverTheCommandLineStops) {
    const struct {
        std::string_view file;
        std::vector<std::string_view> words;
        // 0 or 1, as shown() writes a flag. A false in the file is a value given, so the last row
        // expects 0 with the file as its source and not the default.
        std::string_view quiet;
        ValueSource source;
    } cases[] = {
        {"quiet = true\n", {}, "1", ValueSource::file},  // the root alone
        {"quiet = true\n", {"list"}, "1", ValueSource::file},
        {"quiet = true\n", {"remote", "add"}, "1", ValueSource::file},
        // The command line wins, above its subcommand or below it.
        {"quiet = false\n", {"-q"}, "1", ValueSource::command_line},
        {"quiet = false\n", {"-q", "list"}, "1", ValueSource::command_line},
        {"quiet = false\n", {"list", "-q"}, "1", ValueSource::command_line},
        {"quiet = false\n", {"remote", "add", "--quiet"}, "1", ValueSource::command_line},
        {"quiet = false\n", {"list"}, "0", ValueSource::file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.words.size()) + " words");
        write(c.file);
        auto parsed = parse(c.words);
        ASSERT_TRUE(parsed) << parsed.error().message;
        const cmdline::MatchedValue* quiet = find(*parsed, "quiet");
        ASSERT_NE(quiet, nullptr);
        EXPECT_EQ(shown(*quiet), c.quiet);
        EXPECT_EQ(quiet->source(), c.source);
    }
}

// The TOML reader's own test for blanks other than ASCII stands in for
// toml++'s: each of the 20 is refused where TOML takes only a space or a
// tab, as toml++ means to, and every other character is none.
TEST_F(ConfigFiles, BlanksOtherThanAsciiAreRefusedOutsideStringsAndKeptInThem) {
    const char32_t blanks[] = {0x00A0, 0x1680, 0x180E, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                               0x2007, 0x2008, 0x2009, 0x200A, 0x200B, 0x202F, 0x205F, 0x2060, 0x3000, 0xFEFF};
    // Mostly the neighbours of the blanks above, such as 0x167F and 0x1681 on either side of
    // 0x1680, to catch a range that is one too wide; 0x1F600 is one that takes four bytes in
    // UTF-8.
    const char32_t others[] = {0x00A1, 0x00FF, 0x0100, 0x167F, 0x1681, 0x180D, 0x180F, 0x1FFF, 0x200C, 0x202E,
                               0x2030, 0x205E, 0x2061, 0x2FFF, 0x3001, 0xFEFE, 0xFF00, 0xFFFD, 0x1F600};
    const auto encoded = [](char32_t c) {
        std::string out;
        cmdline::utf8::append_encoded(out, c);
        return out;
    };
    // Where a blank may stand outside a string, and the column it stands at.
    const struct {
        // The character is put between before and after. Columns count characters from 1: "limit
        // =" has seven, so a blank that follows it stands at column 8.
        std::string_view before, after;
        std::uint32_t line, column;
    } places[] = {{"[list]\nlimit", "= 5\n", 2, 6}, {"[list]\nlimit =", "5\n", 2, 8},
                  {"[list]\nlimit = 5", "\n", 2, 10}, {"[list", "]\n", 1, 6}};
    for (const bool blank : {true, false}) {
        // The two arrays differ in length and so in type; as spans, both arms of the condition
        // have one type to loop over.
        for (const char32_t c : blank ? std::span<const char32_t>(blanks) : std::span<const char32_t>(others)) {
            for (const auto& at : places) {
                SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c) << " at "
                                                << std::dec << at.column);
                write(std::string(at.before) + encoded(c) + std::string(at.after));
                auto parsed = parse({"list"});
                ASSERT_FALSE(parsed);
                EXPECT_EQ(parsed.error().kind, ErrorKind::config_syntax);
                const std::string message = parsed.error().message;
                // Both sorts are syntax errors in these places; what sets them apart is the
                // wording. A blank must bring the message about space or tab and another character
                // must not, so the two sides are compared as booleans.
                EXPECT_EQ(message.find("expected space or tab") != std::string::npos, blank) << message;
                if (blank) {
                    // The closing parenthesis ends the column, so ":2:1)" would not be found in a
                    // message that says ":2:10)".
                    const std::string where = ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ")";
                    EXPECT_NE(message.find(where), std::string::npos) << message;
                }
            }
            // In a string or a comment, it is a character like any other.
            write("[list] # " + encoded(c) + "\npath = \"a" + encoded(c) + "b\"\n");
            auto parsed = parse({"list"});
            ASSERT_TRUE(parsed) << parsed.error().message;
            EXPECT_EQ(shown(*find(*parsed, "path")), "a" + encoded(c) + "b");
        }
    }
}

struct ErrorCase {
    std::string_view name;
    // Empty means no file is written; such a row names a path itself or, in the escape test,
    // stands for the directory.
    std::string_view file;
    std::vector<std::string_view> words;
    ErrorKind kind;
    // A string and not a view: the escape test joins its texts from parts, and a view would point
    // to a temporary already gone.
    std::string message;  // its start
};

TEST_F(ConfigFiles, EveryErrorNamesItsFileLineAndColumn) {
    // What the place points at depends on the fault: an unknown key at its first letter, a wrong
    // type or value at the value, a wrong item at the item itself. In tag = ["a", 1] the array
    // opens at column 7 and the 1 stands at 13. For two arguments in conflict it is the value of
    // the second.
    const ErrorCase cases[] = {
        {"TOML syntax", "[list\n", {"list"}, ErrorKind::config_syntax,
         "invalid configuration file (~/xdg/tool/config.toml:1:6): "},
        {"a letter other than ASCII in a key", "[list]\nlim\u00efit = 5\n", {"list"}, ErrorKind::config_syntax,
         "invalid configuration file (~/xdg/tool/config.toml:2:4): "},
        {"an unknown key", "[list]\nlimt = 5\n", {"list"}, ErrorKind::unknown_config_key,
         "unknown key 'limt' in [list] (~/xdg/tool/config.toml:2:1): did you mean 'limit'?"},
        {"an unknown key below", "[remote.add]\nurk = \"x\"\n", {"list"}, ErrorKind::unknown_config_key,
         "unknown key 'urk' in [remote.add] (~/xdg/tool/config.toml:2:1): did you mean 'url'?"},
        {"an unknown key at the top", "qiet = true\n", {"list"}, ErrorKind::unknown_config_key,
         "unknown key 'qiet' (~/xdg/tool/config.toml:1:1): did you mean 'quiet'?"},
        {"a table for no subcommand", "[lst]\nlimit = 5\n", {"list"}, ErrorKind::unknown_config_key,
         "unknown table 'lst' (~/xdg/tool/config.toml:1:2): did you mean 'list'?"},
        {"a positional", "[list]\npattern = \"x\"\n", {"list"}, ErrorKind::unknown_config_key,
         "unknown key 'pattern' in [list] (~/xdg/tool/config.toml:2:1): a positional argument is given on the "
         "command line only"},
        {"a string holding a number", "[list]\nlimit = \"50\"\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'limit' (~/xdg/tool/config.toml:2:9): expected an integer, found a string"},
        {"a float for an integer", "[list]\nlimit = 5.0\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'limit' (~/xdg/tool/config.toml:2:9): expected an integer, found a float"},
        {"a negative count", "[list]\nverbose = -1\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'verbose' (~/xdg/tool/config.toml:2:11): expected a non-negative integer, found an "
         "integer"},
        {"a string for a flag", "[list]\nall = \"yes\"\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'all' (~/xdg/tool/config.toml:2:7): expected a boolean, found a string"},
        {"one value for a list", "[list]\ntag = \"a\"\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'tag' (~/xdg/tool/config.toml:2:7): expected an array of strings, found a string"},
        {"an item of another type", "[list]\ntag = [\"a\", 1]\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'tag' (~/xdg/tool/config.toml:2:13): expected a string, found an integer"},
        {"a value for a command's table", "list = 3\n", {"list"}, ErrorKind::config_type_mismatch,
         "invalid value for 'list' (~/xdg/tool/config.toml:1:8): expected a table of the command's settings, found "
         "an integer"},
        {"a value out of range", "[list]\nlimit = 0\n", {"list"}, ErrorKind::value_validation,
         "invalid value '0' for 'limit' (from ~/xdg/tool/config.toml:2:9): expected an integer from 1 to 1000"},
        {"a count over its limit", "[list]\nverbose = 4\n", {"list"}, ErrorKind::value_validation,
         "invalid value '4' for 'verbose' (from ~/xdg/tool/config.toml:2:11): expected "},
        {"a word of no enumeration", "[list]\norder = \"oldes\"\n", {"list"}, ErrorKind::value_validation,
         "invalid value 'oldes' for 'order' (from ~/xdg/tool/config.toml:2:9): expected one of newest, oldest"},
        {"two flags in conflict", "[list]\nall = true\ndone = true\n", {"list"}, ErrorKind::argument_conflict,
         "the argument '--all' cannot be used with '--done' (from ~/xdg/tool/config.toml:3:8)"},
        {"two members of a group", "[export]\njson = true\ncsv = true\n", {"export"}, ErrorKind::group_conflict,
         "the argument '--json' cannot be used with '--csv' (from ~/xdg/tool/config.toml:3:7) (group 'format')"},
        {"a missing file named on the command line", "", {"list", "--config", "/nonexistent/x.toml"},
         ErrorKind::unreadable_config_file,
         "cannot read the configuration file '/nonexistent/x.toml': No such file or directory"},
        {"a directory", "", {"--config", "/", "list"}, ErrorKind::unreadable_config_file,
         "cannot read the configuration file '/': Is a directory"},
        {"a device that never ends", "", {"--config", "/dev/zero", "list"}, ErrorKind::unreadable_config_file,
         "cannot read the configuration file '/dev/zero': not a regular file (a character device)"},
        {"a required option no source gives", "[list]\n", {"push"}, ErrorKind::missing_required_argument,
         "the following required argument was not provided: --repo <REPO>"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left from the row before would be read besides the one --config names, and its
        // fault could be reported first.
        std::filesystem::remove(usual());
        if (!c.file.empty()) write(c.file);
        auto parsed = parse(c.words);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().kind, c.kind);
        EXPECT_TRUE(parsed.error().message.starts_with(c.message)) << parsed.error().message;
    }
}

// True when `message` holds a byte that could drive a terminal: a C0
// control (line breaks included), DEL, or a C1 control in UTF-8.
bool holds_control(std::string_view message) {
    for (std::size_t i = 0; i < message.size(); ++i) {
        // char may be signed: 0x9B would then be -101 and count as below 0x20, and every letter
        // outside ASCII would look like a control.
        const auto c = static_cast<unsigned char>(message[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080 to U+009F are written as C2 and a byte from 80 to 9F, so C2 9B is a control and
        // C2 A0 is not. No lower bound is tested, since a byte that follows C2 in UTF-8 is at
        // least 80.
        if (c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) <= 0x9F) return true;
    }
    return false;
}

TEST_F(ConfigFiles, EveryByteFromAFileOrItsPathIsEscapedInMessages) {
    // A directory whose name holds an escape sequence, a line break and a C1 CSI.
    const std::string dir = "d\x1b[31m\nx\xc2\x9b";
    const std::string shown_dir = "~/d\\u{1b}[31m\\u{a}x\\u{9b}";
    const std::string shown = shown_dir + "/c.toml";
    std::filesystem::create_directories(home_ / dir);
    const ErrorCase cases[] = {
        {"TOML syntax", "[list\n", {}, ErrorKind::config_syntax, "invalid configuration file (" + shown + ":1:6): "},
        {"toml++'s account quotes a key", "[list]\n\"a\xc2\x9b\\u001b\" = 1\n\"a\xc2\x9b\\u001b\" = 2\n", {},
         ErrorKind::config_syntax, "invalid configuration file (" + shown + ":3:"},
        {"an unknown key", "[list]\n\"li\\u001bmt\" = 5\n", {}, ErrorKind::unknown_config_key,
         "unknown key 'li\\u{1b}mt' in [list] (" + shown + ":2:1)"},
        {"a type mismatch", "[list]\nlimit = \"5\"\n", {}, ErrorKind::config_type_mismatch,
         "invalid value for 'limit' (" + shown + ":2:9): expected an integer, found a string"},
        {"a value out of range", "[list]\nlimit = 0\n", {}, ErrorKind::value_validation,
         "invalid value '0' for 'limit' (from " + shown + ":2:9): "},
        {"a word of no enumeration", "[list]\norder = \"\\u001b[2J\"\n", {}, ErrorKind::value_validation,
         "invalid value '\\u{1b}[2J' for 'order' (from " + shown + ":2:9): "},
        {"two flags in conflict", "[list]\nall = true\ndone = true\n", {}, ErrorKind::argument_conflict,
         "the argument '--all' cannot be used with '--done' (from " + shown + ":3:8)"},
        {"a directory", "", {}, ErrorKind::unreadable_config_file, "cannot read the configuration file '" + shown_dir + "': Is a directory"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // write returns the path of the file it made. The row without a file passes the directory
        // itself, which is then the thing that cannot be read.
        const std::string path = c.file.empty() ? (home_ / dir).string() : write(c.file, dir + "/c.toml");
        auto parsed = parse({"list", "--config", path});
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().kind, c.kind);
        EXPECT_TRUE(parsed.error().message.starts_with(c.message)) << parsed.error().message;
        EXPECT_FALSE(holds_control(parsed.error().message)) << parsed.error().message;
        // The facts stay as they were: a caller that shows them its own way gets the bytes.
        EXPECT_NE(parsed.error().file.find(dir), std::string::npos);
    }
}

// The outcome of a parse as one text: the error's kind, or the value of `id`
// as its kind writes it back.
std::string outcome(const cmdline::expected<cmdline::Matches, cmdline::Error>& parsed, std::string_view id) {
    // The kind and not the message, since a message about a file's value names the file and could
    // not equal the one for a typed word.
    if (!parsed) return "error: " + std::string(cmdline::to_string(parsed.error().kind));
    const cmdline::MatchedValue* v = find(*parsed, id);
    // As text, nan equals nan, which it would not as a double.
    return v == nullptr ? "none" : v->kind->text_of(v->cell);
}

TEST_F(ConfigFiles, AFilesValueIsTakenOrRefusedAsTheSameWordTyped) {
    struct Case {
        std::string_view value;  // in the file
        // Mostly the same text as value; where TOML's notation is its own, the plain form: 0x10 in
        // the file is set against 16 typed.
        std::string_view word;   // typed
        std::string_view id = "ratio";
    };
    const Case cases[] = {
        {"1e-400", "1e-400"},        // below a double's range: not 0
        {"-1e-400", "-1e-400"},
        {"1e308", "1e308"},
        {"1_000.5", "1000.5"},       // TOML's digit separators are no part of the word
        {"+1.5e3", "+1.5e3"},
        {"-0.0", "-0.0"},
        {"-2.5", "-2.5"},
        {"0.1000000000000000055511151231257827", "0.1000000000000000055511151231257827"},
        {"inf", "inf"},
        {"-inf", "-inf"},
        {"nan", "nan"},
        {"3", "3"},
        {"0x10", "16", "limit"},     // an integer is exact whatever its base
        {"1_000", "1000", "limit"},
        {"1001", "1001", "limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        write("[list]\n" + std::string(c.id) + " = " + std::string(c.value) + "\n");
        const std::string from_file = outcome(parse({"list"}), c.id);
        // The file has to go before the word is typed: a value refused in it would fail the second
        // parse too, although the command line wins, and the two outcomes would match for the
        // wrong reason.
        std::filesystem::remove(usual());
        // Joined with = so that a word such as -2.5 or -inf belongs to the option and is not taken
        // for an option itself.
        const std::string typed = "--" + std::string(c.id) + "=" + std::string(c.word);
#ifdef _LIBCPP_VERSION
        // toml++ reads floats through a stream on libc++, which refuses a size
        // below a double's range itself: the file is refused all the same.
        if (c.value.ends_with("e-400")) {
            EXPECT_EQ(from_file, "error: config-syntax");
            continue;
        }
#endif
        EXPECT_EQ(from_file, outcome(parse({"list", typed}), c.id));
    }
}

TEST_F(ConfigFiles, EveryTablesValuesAreCheckedWhateverCommandRuns) {
    const struct {
        std::string_view file;
        std::vector<std::string_view> words;
        std::string_view message;  // its start
    } cases[] = {
        {"[list]\nlimit = 0\n", {"export"}, "invalid value '0' for 'limit' (from ~/xdg/tool/config.toml:2:9)"},
        {"[list]\norder = \"x\"\n", {"push", "--repo", "r"}, "invalid value 'x' for 'order'"},
        {"[list]\nratio = 1e-400\n", {}, "invalid value '1e-400' for 'ratio'"},
        {"[list]\nverbose = 4\n", {"remote", "add"}, "invalid value '4' for 'verbose'"},
        {"[list]\ntag = [\"a\", 2]\n", {"export"}, "invalid value for 'tag' (~/xdg/tool/config.toml:2:13)"},
        // The command line's value does not make the file's right.
        {"[list]\nlimit = 0\n", {"list", "--limit", "5"}, "invalid value '0' for 'limit'"},
        {"[list]\nlimit = 0\n", {"list", "--limit", "5", "--config", "{second}"}, "invalid value '0' for 'limit'"},
    };
    // Its limit of 7 is valid and stands above the usual file's 0, yet the row that uses it
    // expects the 0 refused: a value is checked even when a later file covers it.
    const std::string second = write("[list]\nlimit = 7\n", "second.toml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file);
        // A copy, because the row is const and its "{second}" has to be exchanged for a path known
        // only at run time. The view then points at second, which outlives the loop.
        std::vector<std::string_view> words = c.words;
        for (std::string_view& w : words) {
            if (w == "{second}") w = second;
        }
        auto parsed = parse(words);
        ASSERT_FALSE(parsed);
#ifdef _LIBCPP_VERSION
        // As above: on libc++ toml++ itself refuses a float below a double's range.
        if (c.file.find("e-400") != std::string_view::npos) {
            EXPECT_EQ(parsed.error().kind, cmdline::ErrorKind::config_syntax) << parsed.error().message;
            continue;
        }
#endif
        EXPECT_TRUE(parsed.error().message.starts_with(c.message)) << parsed.error().message;
    }
}

TEST_F(ConfigFiles, TheFaultReportedIsTheFirstInTheFile) {
    const struct {
        // Where the faults stand decides, not their kind or the names of the keys: with verbose =
        // 9 above all = "yes" the count is reported, though all comes first in the alphabet, the
        // order in which toml++ walks a table.
        std::string_view file;
        std::string_view message;  // its start
    } cases[] = {
        {"[list]\nzzz = 1\nlimit = 0\n", "unknown key 'zzz' in [list] (~/xdg/tool/config.toml:2:1)"},
        {"[list]\nverbose = 9\nall = \"yes\"\n", "invalid value '9' for 'verbose' (from ~/xdg/tool/config.toml:2:11)"},
        {"[remote.add]\nurk = 1\n[list]\nlimit = 0\n", "unknown key 'urk' in [remote.add] (~/xdg/tool/config.toml:2:1)"},
        {"[push]\nrepo = 1\n[list]\nall = 2\n", "invalid value for 'repo' (~/xdg/tool/config.toml:2:8)"},
        {"[list]\ntag = [\"a\", 1, 2]\n", "invalid value for 'tag' (~/xdg/tool/config.toml:2:13)"},
        {"zzz = 1\n[list]\nlimit = 0\n", "unknown key 'zzz' (~/xdg/tool/config.toml:1:1)"},
        {"[list]\nlimit = 0\n[aaa]\n", "invalid value '0' for 'limit' (from ~/xdg/tool/config.toml:2:9)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file);
        auto parsed = parse({"list"});
        ASSERT_FALSE(parsed);
        EXPECT_TRUE(parsed.error().message.starts_with(c.message)) << parsed.error().message;
    }
}

TEST_F(ConfigFiles, AMissingFileNamedByTheVariableIsAnErrorAndAMissingUsualFileIsNot) {
    // Nothing has been written yet, so the usual file is absent, and that passes. A path in
    // TOOL_CONFIG was asked for by name, so its absence is an error.
    auto parsed = parse({"list"});
    ASSERT_TRUE(parsed) << parsed.error().message;
    variables_["TOOL_CONFIG"] = (home_ / "absent.toml").string();
    parsed = parse({"list"});
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, "cannot read the configuration file '~/absent.toml': No such file or directory");
}

TEST_F(ConfigFiles, HelpAndVersionStayReachableWhateverTheFilesHold) {
    // Broken TOML, which fails an ordinary command with config_syntax; a request for help has to
    // be answered before that fault is reported.
    write("[list\n");
    for (std::vector<std::string_view> words :
         {std::vector<std::string_view>{"--help"}, {"list", "--help"}, {"help", "list"}}) {
        auto parsed = parse(words);
        // A request for help comes back on the error side, so a failed parse is what is wanted
        // here; the kind tells it from a real fault.
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().kind, ErrorKind::help_requested) << parsed.error().message;
    }
    // --config comes before --help and names a file that does not exist, so a parser that opened
    // files as it met them would fail first.
    auto parsed = parse({"list", "--config", "/nonexistent", "--help"});
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind, ErrorKind::help_requested);
}

// A record's fields, asked for their origins.
struct ListRecord {
    static constexpr cmdline::CommandInfo info{"list", "List"};
    std::uint32_t limit = 20;
    bool all = false;
    // Ties each member to its argument. The same member pointers are what origin_of is asked with,
    // so a field's origin can be found without its name.
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&ListRecord::limit, cmdline::option<"limit">().env("TOOL_LIMIT")),
                          cmdline::field(&ListRecord::all, cmdline::flag<"all">())};
    }
};

TEST_F(ConfigFiles, ARecordsFieldsTellWhereTheirValuesCameFrom) {
    using Commands = cmdline::RecordSet<ListRecord>;
    // Has the name tool, as the other table does, so its usual file is ~/xdg/tool/config.toml too.
    // It is constexpr because resolve takes it as a template argument.
    static constexpr Command records_root =
        Command("tool").subcommands<Commands::commands>().config_files(cmdline::toml_files);
    static constexpr auto records_table = cmdline::resolve<records_root>();
    write("[list]\n\nlimit = 50\n");
    // Unlike parse, parse_raw is given the program name. That is word 0 and list is word 1, so the
    // origin of --all reads "word 2 of the command line".
    const std::string_view words[] = {"tool", "list", "--all"};
    const cmdline::Environment environment = cmdline::Environment::of(variables_);
    auto parsed = cmdline::parse_raw(records_table, words, environment);
    ASSERT_TRUE(parsed) << parsed.error().message;
    // Origins are asked of the matches and not of the record, whose members are plain values with
    // no trace of their source.
    EXPECT_EQ(cmdline::origin_text(cmdline::origin_of(*parsed, &ListRecord::limit)), "~/xdg/tool/config.toml:3:9");
    EXPECT_EQ(cmdline::origin_text(cmdline::origin_of(*parsed, &ListRecord::all)), "word 2 of the command line");
    auto record = cmdline::convert<Commands>(*parsed);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::get<ListRecord>(*record).limit, 50u);
}

}  // namespace
