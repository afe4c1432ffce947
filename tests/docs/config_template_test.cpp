// SPDX-License-Identifier: MIT
// The configuration template as TOML: for definitions whose names, ids, help
// texts and defaults TOML spells only with care, the template read back by
// the TOML reader (toml++) as it is sets nothing, and with every key
// uncommented sets each key it lists. Hidden commands' keys are in no
// document.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/config/toml_files.hpp"
#include "cmdline/definition/check.hpp"
#include "cmdline/frontend/docs.hpp"
#include "cmdline/help/config_template.hpp"
#include "cmdline/help/man.hpp"
#include "cmdline/help/markdown.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;
namespace kinds = cmdline::kinds;

// The second word is beyond ASCII, so the list of choices in a key's comment has to carry it as
// UTF-8 too.
inline constexpr cmdline::KindWord modes[] = {{"fast"}, {"s\u00fcr"}};

// Each id, help text and default tries one spelling. Bare, a.b would mean key b in table a, so an
// id with a dot, '=' or an accented letter needs quotes. A line break in a help text, be it CRLF
// or a lone CR, has to start a new line with its own "# ". Defaults are written as values, not as
// typed: "+007" becomes 7 and "1e5" becomes 1e+05.
inline constexpr Arg root_args[] = {
    Arg::flag("a.b").long_name("ab").help("An id with a dot\r\nand a carriage return"),
    Arg::option("caf\u00e9").long_name("cafe").default_text("say \"hi\"\\").help("Letters beyond ASCII\rin a lone CR"),
    Arg::option("0a=b").long_name("zero").value_kind(kinds::u32).default_text("+007").help("Digits first, then '='\n"),
    Arg::option("plain-key_1").long_name("plain").value_kind(kinds::f64).default_text("1e5").help("Tab\there, bell\a"),
};
// raw's default is not UTF-8 and mode has none, so both keys are listed with nothing after the
// '='. tags has no default either, but as a list it is written as [] and so can be uncommented.
inline constexpr Arg version_args[] = {
    Arg::option("limit").long_name("limit").value_kind(kinds::i64).default_text("-3"),
    Arg::option("raw").long_name("raw").value_kind(kinds::path).default_text("\xff\xfe").help("A default no file holds"),
    Arg::option("mode").long_name("mode").value_kind(cmdline::one_of<modes>).help("Invalid \xc3 UTF-8"),
    Arg::option("tags").long_name("tag").action(cmdline::Action::append),
    Arg::counted_flag("verbose").long_name("verbose").short_name('v'),
};
inline constexpr Arg quoted_args[] = {Arg::flag("on").long_name("on")};
inline constexpr Arg hidden_args[] = {Arg::option("secret_knob").long_name("secret-knob").help("Never documented")};
inline constexpr Arg below_hidden_args[] = {Arg::option("deeper_knob").long_name("deeper-knob")};
// inner is not marked hidden, but its parent admin is: deeper_knob shows whether hiding reaches
// down the tree.
inline constexpr Command below_hidden[] = {Command("inner").args<below_hidden_args>()};
// The quote in the name has to be escaped inside the quoted table name.
inline constexpr Command nested[] = {Command("say\"hi").args<quoted_args>()};
inline constexpr Command subcommands[] = {
    Command("v1.2").about("A dotted name").args<version_args>(),
    Command("gr\u00f6\u00dfe").about("Beyond ASCII").subcommands<nested>(),
    Command("admin").hidden().args<hidden_args>().subcommands<below_hidden>(),
};
// Names no MCP tool name can carry, so the tool answers no agents.
inline constexpr Command root = Command("odd").version("1.0").args<root_args>().subcommands<subcommands>()
                                    .config_files(cmdline::toml_files).agent_interface(false);
static_assert(cmdline::is_sound<root>());

// `text` with each commented key line ("# key = value") uncommented; keys
// without a default stay commented.
std::string uncommented(const std::string& text, std::size_t& keys) {
    std::string out;
    keys = 0;
    // The text must end in a newline. Without one, find returns npos, and npos + 1 wraps to 0,
    // which would start the walk again.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // "# limit = -3" passes and becomes "limit = -3"; "# raw = " fails the last test. A help
        // line passes too if it holds an '=' between spaces, so the help texts above must not:
        // "then '='" has quotes around it.
        if (line.starts_with("# ") && line.find(" = ") != std::string::npos && !line.ends_with(" = ")) {
            line.erase(0, 2);
            ++keys;
        }
        out += line + '\n';
    }
    return out;
}

TEST(ConfigTemplateToml, ReadBackAsItIsAndUncommented) {
    const cmdline::Table table(root);
    const std::string text = cmdline::render_config_template(table, "~/.config/odd/config.toml");
    // Most pieces span the help line and the key line, so they also check that the two are
    // adjacent. A table header is searched with the newline before it, which pins it to the start
    // of a line.
    for (std::string_view expected : {
             "# An id with a dot\n# and a carriage return (a boolean)\n# \"a.b\" = false\n",
             "# Letters beyond ASCII\n# in a lone CR (a string)\n# \"caf\u00e9\" = \"say \\\"hi\\\"\\\\\"\n",
             "# Digits first, then '=' (an integer)\n# \"0a=b\" = 7\n",
             "# Tab\there, bell  (a number)\n# plain-key_1 = 1e+05\n",
             "\n[\"v1.2\"]\n",
             "# raw = \n",
             "# Invalid \ufffd UTF-8 (a string, one of fast, s\u00fcr; no default)\n# mode = \n",
             "# tags = []\n",
             "\n[\"gr\u00f6\u00dfe\".\"say\\\"hi\"]\n# Takes a boolean.\n# on = false\n",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
    }
    EXPECT_EQ(text.find("secret_knob"), std::string::npos) << text;
    EXPECT_EQ(text.find("deeper_knob"), std::string::npos) << text;

    // Table headers are not commented out, so this also shows that empty tables set nothing.
    cmdline::FileValues as_it_is;
    const auto error = cmdline::read_toml_text(table, text, "template", as_it_is);
    ASSERT_FALSE(error) << error->message << "\n" << text;
    EXPECT_TRUE(as_it_is.empty());

    std::size_t keys = 0;
    const std::string settings = uncommented(text, keys);
    cmdline::FileValues set;
    const auto set_error = cmdline::read_toml_text(table, settings, "settings", set);
    ASSERT_FALSE(set_error) << set_error->message << "\n" << settings;
    // A key that was quoted wrongly would be refused or would not arrive as a value of its own.
    EXPECT_EQ(set.values().size(), keys) << settings;
    // Four keys of the root, then limit, tags, verbose and on; raw and mode stay commented. The
    // fixed number keeps the comparison above from passing with 0 on both sides.
    EXPECT_EQ(keys, 8u) << settings;
}

TEST(ConfigTemplateToml, KeysAreBareWhereTomlAllows) {
    EXPECT_EQ(cmdline::toml_key("limit"), "limit");
    EXPECT_EQ(cmdline::toml_key("0a"), "0a");
    EXPECT_EQ(cmdline::toml_key("a-b_C9"), "a-b_C9");
    EXPECT_EQ(cmdline::toml_key("0a=b"), "\"0a=b\"");
    EXPECT_EQ(cmdline::toml_key("v1.2"), "\"v1.2\"");
    // TOML has no empty bare key, so the empty name needs its quotes.
    EXPECT_EQ(cmdline::toml_key(""), "\"\"");
}

// The documents of the whole tool list the keys a file sets, as a file
// writes them, and none of a hidden command.
TEST(ConfigTemplateToml, HiddenCommandsKeysInNoDocument) {
    const cmdline::Table table(root);
    const auto sections = cmdline::standard_sections(table.view());
    std::vector<std::string> terms;
    for (const auto& section : sections) {
        if (section.title != "Files") continue;
        for (const auto& item : section.items) terms.push_back(item.term);
    }
    // The file's path comes first, then the keys in the order of the definitions, each with its
    // quoted table names in front. raw and mode are listed here although the template gives them
    // no value.
    const std::vector<std::string> expected = {
        "$XDG_CONFIG_HOME/odd/config.toml", "\"a.b\"", "\"caf\u00e9\"", "\"0a=b\"", "plain-key_1",
        "\"v1.2\".limit", "\"v1.2\".raw", "\"v1.2\".mode", "\"v1.2\".tags", "\"v1.2\".verbose",
        "\"gr\u00f6\u00dfe\".\"say\\\"hi\".on"};
    EXPECT_EQ(terms, expected);
    cmdline::ManPage page;
    page.date = "2024-01-01";
    page.sections = sections;
    for (const std::string& document :
         {cmdline::render_man_page(table.view(), page), cmdline::render_markdown_reference(table.view(), sections)}) {
        // The short word catches the id secret_knob and the long name secret-knob alike.
        EXPECT_EQ(document.find("secret"), std::string::npos) << document;
        EXPECT_EQ(document.find("deeper"), std::string::npos) << document;
    }
}

}  // namespace
