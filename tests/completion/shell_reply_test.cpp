// SPDX-License-Identifier: MIT
// The completion call-back of any tool, as each shell's script reads it:
// names derived from the program's, and file names listed by the program
// relative to where each shell replaces text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/complete/shell.hpp"

namespace {

using cmdline::Arg;
using cmdline::Command;
using cmdline::Shell;

constexpr Arg put_args[] = {
    Arg::option("file").long_name("file").value_type(cmdline::kinds::path),
    Arg::positional("name"),
};
constexpr Arg push_args[] = {
    Arg::positional("paths").value_type(cmdline::kinds::path).action(cmdline::Action::append),
};
constexpr Arg sync_args[] = {
    Arg::positional("dir").value_type(cmdline::kinds::path),
};
constexpr Arg into_args[] = {
    Arg::positional("dir").value_type(cmdline::kinds::path).existing_directory(),
};
constexpr Command sync_subcommands[] = {Command("now").about("Sync at once")};
constexpr Command put_subcommands[] = {
    Command("put").about("Store a file").args<put_args>(),
    Command("push").about("Store files").args<push_args>(),
    Command("sync").about("Sync a directory").args<sync_args>().subcommands<sync_subcommands>(),
    Command("into").about("Work in a directory").args<into_args>(),
};
constexpr Command root = Command("my-tool").subcommands<put_subcommands>();
// The same tool resolved by the compiler, as a front end may hand it over.
constexpr auto root_table = cmdline::resolve<root>();

TEST(ShellReply, NamesComeFromTheProgram) {
    EXPECT_EQ(cmdline::engine_variable("my-tool", cmdline::EngineVariable::complete), "MY_TOOL_COMPLETE");
    const std::string bash = cmdline::registration_script(Shell::bash, "my-tool");
    EXPECT_NE(bash.find("source <(MY_TOOL_COMPLETE=bash my-tool)"), std::string::npos);
    EXPECT_NE(bash.find("complete -F _my_tool my-tool\n"), std::string::npos);
    EXPECT_NE(cmdline::registration_script(Shell::zsh, "my-tool").find("compdef _my_tool my-tool"), std::string::npos);
    EXPECT_NE(cmdline::registration_script(Shell::fish, "my-tool").find("complete -c my-tool -f -a '(__my_tool_complete)'"),
              std::string::npos);
    for (Shell shell : {Shell::bash, Shell::zsh, Shell::fish}) {
        const std::string script = cmdline::registration_script(shell, "my-tool");
        EXPECT_EQ(script.find("zorv"), std::string::npos);
        EXPECT_EQ(script.find("compgen"), std::string::npos);
    }
    const auto refused = cmdline::completion_reply(Shell::zsh, root, std::vector<std::string_view>{"put", "x"});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(),
              "MY_TOOL_COMPLETE is set: run my-tool without arguments to print the completion script, or unset "
              "MY_TOOL_COMPLETE");
    EXPECT_EQ(cmdline::completion_reply(Shell::zsh, root_table, std::vector<std::string_view>{"put", "x"}), refused);
}

// A scratch directory as the current one, with awkward names in it.
class InScratch : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/shell_reply_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(::getcwd(old_, sizeof old_), old_);
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
        for (const char* name : {"a:b.txt", "k=v.txt", "my file", ".hidden"}) std::ofstream{name};
        ASSERT_EQ(::mkdir("sub", 0755), 0);
        std::ofstream{"sub/in.txt"};
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(old_), 0);
        const std::string remove = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(remove.c_str()), 0);
    }

private:
    std::string dir_;
    char old_[4096] = {};
};

// Whoever names a file in a directory the user completes in must not choose
// options or subcommands for the command: where the parse would read a name
// as one, it is inserted as "./name"; a name the answer cannot carry exactly
// is left out rather than changed.
TEST_F(InScratch, FileNamesAreInsertedAsTheParseReadsThem) {
    for (const char* name : {"-rf", "--repo=elsewhere", "now", "tab\there"}) std::ofstream{name};
    struct Case {
        Shell shell;
        std::vector<std::string_view> args;  // after the program name
        std::string reply;
    };
    const std::string all_files = "a:b.txt\nk=v.txt\nmy file\nnow\nsub/\n";
    // bash inserts a reply as it stands: the program quotes it.
    const std::string bash_files = "a:b.txt\nk=v.txt\nmy\\ file\nnow\nsub/\ntab\\\there\n";
    // fish hides a word starting with '.' until one is typed: from the root.
    const std::string here = std::filesystem::current_path().native() + "/";
    const Case cases[] = {
        // Where a positional stands, a name that reads as an option.
        {Shell::bash, {"--", "my-tool push "}, "files\n\n8\n./--repo=elsewhere\n./-rf\n" + bash_files},
        {Shell::zsh, {"--", "push", ""}, "files\n\n8\n./--repo=elsewhere\n./-rf\n" + all_files + "tab\there\n"},
        {Shell::fish, {"--line", "my-tool push a "},
         "files\n\n7\n" + here + "--repo=elsewhere\n" + here + "-rf\n" + all_files},
        // As an option's value in a word of its own.
        {Shell::bash, {"--", "my-tool put --file "}, "files\n\n8\n./--repo=elsewhere\n./-rf\n" + bash_files},
        // Where the parse takes any word as the value, the name as it is.
        {Shell::bash, {"--", "my-tool push -- "}, "files\n\n8\n--repo=elsewhere\n-rf\n" + bash_files},
        {Shell::fish, {"--line", "my-tool put --file="},
         "files\n--file=\n7\n--file=--repo=elsewhere\n--file=-rf\n--file=a:b.txt\n--file=k=v.txt\n"
         "--file=my file\n--file=now\n--file=sub/\n"},
        // Where a subcommand may come, a file named like one; the subcommand itself is offered too.
        {Shell::fish, {"--line", "my-tool sync "},
         "files\n\n7\nnow\tSync at once\nhelp\tPrint this message or the help of the given subcommand(s)\n" + here +
             "--repo=elsewhere\n" + here + "-rf\na:b.txt\nk=v.txt\nmy file\n" + here + "now\nsub/\n"},
        // Once a prefix is typed that "./" does not extend, such a name waits for "./".
        {Shell::zsh, {"--", "sync", "n"}, "-\n\n\nnow:Sync at once\n"},
        {Shell::bash, {"--", "my-tool sync ./n"}, "files\n\n1\n./now\n"},
        {Shell::fish, {"--line", "my-tool push ."}, "files\n\n3\n.hidden\n./--repo=elsewhere\n./-rf\n"},
        {Shell::bash, {"--", "my-tool sync t"}, "files\n\n1\ntab\\\there\n"},
    };
    for (const Case& c : cases) {
        const auto got = cmdline::completion_reply(c.shell, root_table, c.args);
        ASSERT_TRUE(got.has_value()) << c.args.back();
        EXPECT_EQ(*got, c.reply) << c.args.back();
    }
}

// Where only a directory is taken, other files are not offered, in "./"
// form either.
TEST_F(InScratch, OnlyDirectoriesWhereOnlyADirectoryIsTaken) {
    ASSERT_EQ(::mkdir("-d", 0755), 0);
    std::ofstream{"-f"};
    struct Case {
        Shell shell;
        std::vector<std::string_view> args;
        std::string reply;
    };
    const Case cases[] = {
        {Shell::bash, {"--", "my-tool into "}, "files\n\n2\n./-d/\nsub/\n"},
        {Shell::zsh, {"--", "into", "s"}, "files\n\n1\nsub/\n"},
        {Shell::fish, {"--line", "my-tool into ."}, "files\n\n1\n./-d/\n"},
        {Shell::bash, {"--", "my-tool into m"}, "-\n\n\n"},
    };
    for (const Case& c : cases) {
        const auto got = cmdline::completion_reply(c.shell, root_table, c.args);
        ASSERT_TRUE(got.has_value()) << c.args.back();
        EXPECT_EQ(*got, c.reply) << c.args.back();
    }
}

TEST_F(InScratch, FileNamesInEachShellsForm) {
    struct Case {
        Shell shell;
        std::vector<std::string_view> args;  // after the program name
        std::string reply;
    };
    const Case cases[] = {
        // bash: readline replaces the text after the last '=' or ':'.
        {Shell::bash, {"--", "my-tool put --file a:"}, "files\n\n1\nb.txt\n"},
        {Shell::bash, {"--", "my-tool put --file=k="}, "files\n--file=\n1\nv.txt\n"},
        {Shell::bash, {"--", "my-tool put --file 'k=", " \t\n\"'><=;|&(:"}, "files\n\n1\nk=v.txt\n"},
        {Shell::bash, {"--", "my-tool put --file s"}, "files\n\n1\nsub/\n"},
        {Shell::bash, {"--", "my-tool put --file .h"}, "files\n\n1\n.hidden\n"},
        {Shell::bash, {"--", "my-tool 2>/dev/null put --file my"}, "files\n\n1\nmy\\ file\n"},
        {Shell::bash, {"--", "my-tool put --file $(touch x)"}, "-\n\n\n"},
        // A redirection's target is a file name whatever the command takes.
        {Shell::bash, {"--", "my-tool put >su"}, "files\n\n1\nsub/\n"},
        // zsh: the part after the last '/', the script moving the rest aside.
        {Shell::zsh, {"--", "put", "--file", "sub/i"}, "files\n\n1\nin.txt\n"},
        {Shell::zsh, {"--", "put", "--file=k"}, "files\n--file=\n1\nk=v.txt\n"},
        // fish: the whole token.
        {Shell::fish, {"--line", "my-tool put --file=sub/"}, "files\n--file=\n1\n--file=sub/in.txt\n"},
        {Shell::fish, {"--line", "my-tool >log put --"}, "-\n\n\n--file\n--help\tPrint help\n"},
        // A name is not a file: nothing to list.
        {Shell::fish, {"--line", "my-tool put "}, "-\n\n\n"},
    };
    for (const Case& c : cases) {
        const auto got = cmdline::completion_reply(c.shell, root, c.args);
        ASSERT_TRUE(got.has_value()) << c.args.back();
        EXPECT_EQ(*got, c.reply) << c.args.back();
        EXPECT_EQ(cmdline::completion_reply(c.shell, root_table, c.args), got) << c.args.back();
    }
}

}  // namespace

namespace {

// A value that is spelled like a subcommand is the option's value all the
// same, in a typed line as in the words zsh hands over.
constexpr Arg vc_push_args[] = {Arg::flag("force").long_name("force")};
constexpr Command vc_subcommands[] = {
    Command("push").about("Push").args<vc_push_args>(),
    Command("pull").about("Pull"),
};
constexpr Arg vc_args[] = {Arg::option("repo").long_name("repo").short_name('r').global()};
constexpr Command vc = Command("vc").args<vc_args>().subcommands<vc_subcommands>();

TEST(ShellReply, AnOptionsValueSpelledLikeASubcommand) {
    struct Case {
        Shell shell;
        std::vector<std::string_view> args;
        std::string reply;
    };
    const std::string subcommands = "push\npull\nhelp\n";
    const Case cases[] = {
        {Shell::bash, {"--", "vc --repo push "}, "-\n\n\n" + subcommands},
        {Shell::bash, {"--", "vc -r push push --"}, "-\n\n\n--force\n--help\n"},
        {Shell::bash, {"--", "vc --repo=pull push --"}, "-\n\n\n--force\n--help\n"},
        {Shell::bash, {"--", "vc -rpush pu"}, "-\n\n\npush\npull\n"},
        {Shell::bash, {"--", "vc pull -r push --"}, "-\n\n\n--help\n"},
        {Shell::zsh, {"--", "-r", "push", "push", "--f"}, "-\n\n\n--force\n"},
        {Shell::fish, {"--line", "vc -r pull \\\n push --f"}, "-\n\n\n--force\n"},
    };
    for (const Case& c : cases) {
        const auto got = cmdline::completion_reply(c.shell, vc, c.args);
        ASSERT_TRUE(got.has_value()) << c.args.back();
        EXPECT_EQ(*got, c.reply) << c.args.back();
    }
}

}  // namespace
