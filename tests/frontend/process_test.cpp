// SPDX-License-Identifier: MIT
// The `zorv` executable as a user meets it: streams, exit statuses, colour and
// width, run as a child process with a controlled environment.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the executable as a child process and checks what comes back. run gives the child pipes, a
// full device or a closed stdout; run_on_terminal gives it a pseudo-terminal of a chosen width.
// Both spawn it, let drain collect the output, then take the status from wait_for and return the
// lot as an Outcome. The child's environment holds what the test passes plus PATH, so COLUMNS or
// NO_COLOR set for the test run cannot leak in.
struct Outcome {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// The pointers lead into the strings of texts, so these must stay alive and unchanged until the
// spawn has returned. The closing null pointer is how posix_spawn finds the end of argv and of the
// environment.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

int wait_for(pid_t pid) {
    int wstatus = 0;
    // A signal arriving in the test process can interrupt the wait, which is then repeated. A
    // child killed by a signal has no exit status and gives -1, so a crash cannot pass for status
    // 0 or 2.
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Reads every given descriptor to its end; out[i] collects fds[i].
void drain(std::vector<int> fds, std::vector<std::string*> out) {
    // The descriptors are polled together because reading one to its end first could hang: a child
    // blocked on a full stderr pipe would not get round to closing stdout.
    std::vector<pollfd> polled;
    for (int fd : fds) polled.push_back(pollfd{fd, POLLIN, 0});
    std::size_t open = fds.size();
    while (open > 0) {
        // The ten seconds bound one silent stretch, not the whole run: output that arrives starts
        // the time anew. An error from poll ends the loop the same way as a timeout.
        if (::poll(polled.data(), polled.size(), 10000) <= 0) {
            ADD_FAILURE() << "child output timed out";
            break;
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            if (polled[i].fd < 0 || polled[i].revents == 0) continue;
            std::array<char, 4096> buffer;
            const ssize_t n = ::read(polled[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                out[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {  // end of file, or EIO once a pty closes
                // A negative descriptor is ignored by poll and skipped above, while the entry
                // stays in place so that polled[i] still matches out[i]. After EINTR the
                // descriptor stays open and is read again in the next round.
                polled[i].fd = -1;
                --open;
            }
        }
    }
}

// Where the child's stdout goes: a pipe read back, a full device, nowhere.
enum class Stdout { pipe, full, closed };

// Runs zorv with `args` (after the program name) in exactly the environment
// `env`, stdin from /dev/null, stdout and stderr into pipes.
Outcome run(std::initializer_list<std::string> args, std::vector<std::string> env = {},
            Stdout stdout_to = Stdout::pipe) {
    std::vector<std::string> argv{"zorv"};
    argv.insert(argv.end(), args.begin(), args.end());
    // env is the function's own copy, so adding PATH leaves the caller's vector as it was.
    env.push_back("PATH=/usr/bin:/bin");

    int out_pipe[2];
    int err_pipe[2];
    // Close-on-exec keeps the pipe's own descriptors out of the new program. The copies that dup2
    // makes at 1 and 2 lack the flag and survive, so the child holds nothing but its standard
    // streams.
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Writing to /dev/full fails with "No space left on device", writing to a closed descriptor
    // with "Bad file descriptor". In both cases no child stream leads to out_pipe, so it reads as
    // ended at once and out stays empty.
    switch (stdout_to) {
        case Stdout::pipe: posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1); break;
        case Stdout::full: posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0); break;
        case Stdout::closed: posix_spawn_file_actions_addclose(&actions, 1); break;
    }
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

    pid_t pid = 0;
    auto c_argv = c_strings(argv);
    auto c_env = c_strings(env);
    const int rc = ::posix_spawn(&pid, ZORV_EXE, &actions, nullptr, c_argv.data(), c_env.data());
    // The parent's write ends are closed next. While it held them the pipes would not reach end of
    // file, and drain would run into its timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    Outcome outcome;
    if (rc == 0) {
        // Output is read before the wait: a child with more to write than a pipe holds blocks
        // until someone reads, and waiting for its exit first would then not return.
        drain({out_pipe[0], err_pipe[0]}, {&outcome.out, &outcome.err});
        outcome.status = wait_for(pid);
    } else {
        ADD_FAILURE() << "posix_spawn: " << rc;
    }
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    return outcome;
}

// Runs zorv with stdout and stderr on one terminal of `cols` columns; returns
// what the terminal received, with the terminal's CR before LF removed.
Outcome run_on_terminal(std::initializer_list<std::string> args, std::vector<std::string> env,
                        unsigned short cols) {
    std::vector<std::string> argv{"zorv"};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("PATH=/usr/bin:/bin");

    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 50;
    size.ws_col = cols;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "openpty";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Both streams share the terminal, so text written to stderr also ends up in out and err stays
    // empty.
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    // openpty sets no close-on-exec flag, so the child drops its original descriptors by hand once
    // 1 and 2 are in place. The parent closes its slave after the spawn; the master reports the
    // end of output only when no slave descriptor is left open.
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawn_file_actions_addclose(&actions, slave);

    pid_t pid = 0;
    auto c_argv = c_strings(argv);
    auto c_env = c_strings(env);
    const int rc = ::posix_spawn(&pid, ZORV_EXE, &actions, nullptr, c_argv.data(), c_env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    Outcome outcome;
    if (rc == 0) {
        std::string raw;
        drain({master}, {&raw});
        outcome.status = wait_for(pid);
        // The terminal turns each newline into CR LF. Dropping the CRs lets the same prefix and
        // width checks serve here as for piped output.
        for (char c : raw) {
            if (c != '\r') outcome.out += c;
        }
    } else {
        ADD_FAILURE() << "posix_spawn: " << rc;
    }
    ::close(master);
    return outcome;
}

bool has_escape(const Outcome& o) {
    return o.out.find('\x1b') != std::string::npos || o.err.find('\x1b') != std::string::npos;
}

// Length is counted in bytes, so a multi-byte character weighs more than the columns it takes up.
std::size_t longest_line(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::size_t longest = 0;
    while (std::getline(lines, line)) longest = std::max(longest, line.size());
    return longest;
}

TEST(Process, ACommandPrintsItsRenderingOnStdout) {
    const Outcome o = run({"setup", "x"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Setup { id: \"x\", mode: \"listen\" }\n");
    EXPECT_EQ(o.err, "");
}

TEST(Process, HelpAndVersionGoToStdoutWithOneTrailingNewline) {
    struct Case {
        std::initializer_list<std::string> args;
        std::string starts_with;
    };
    for (const Case& c : {Case{{"--help"}, "Carrier zorv messaging for Claude Code\n\nUsage: zorv"},
                          Case{{"help"}, "Carrier zorv messaging for Claude Code\n\nUsage: zorv"},
                          Case{{"live", "start", "-h"}, ""},
                          Case{{"-V"}, "zorv 1.11.10\n"},
                          Case{{"--version"}, "zorv 1.11.10\n"}}) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 0);
        // rfind with position 0 can match only at the start, so it tests for a prefix. The empty
        // prefix given for live start -h matches anything, which leaves that case to the general
        // checks below.
        EXPECT_EQ(o.out.rfind(c.starts_with, 0), 0u) << o.out;
        // Two bytes are needed before the one next to the last can be read, so a shorter output
        // stops the test here.
        ASSERT_GE(o.out.size(), 2u);
        EXPECT_EQ(o.out.back(), '\n');
        EXPECT_NE(o.out[o.out.size() - 2], '\n') << "more than one trailing newline";
        EXPECT_EQ(o.err, "");
    }
    EXPECT_EQ(run({"-V"}).out, "zorv 1.11.10\n");
}

TEST(Process, ABareCommandLineGetsTheHelpOnStderrAndFails) {
    const Outcome o = run({});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // The page must be byte for byte the one --help prints; only the stream and the status differ.
    EXPECT_EQ(o.err, run({"--help"}).out);

    const Outcome live = run({"live"});
    EXPECT_EQ(live.status, 2);
    EXPECT_EQ(live.err, run({"live", "--help"}).out);
}

TEST(Process, RejectionsReportErrorUsageAndHintOnStderr) {
    struct Case {
        std::initializer_list<std::string> args;
        std::string message;  // first line after "error: "
        std::string usage;  // empty: none shown
        std::string hint;
    };
    const Case cases[] = {
        // The one given first is named; the usage line shows what was given but what it excludes.
        {{"list", "--all", "--offline"},
         "the argument '--all' cannot be used with '--offline'",
         "Usage: zorv list --all",
         "For more information, try 'zorv list --help'."},
        {{"list", "--offline", "--all"},
         "the argument '--offline' cannot be used with '--all'",
         "Usage: zorv list --offline",
         "For more information, try 'zorv list --help'."},
        // A value at fault is reported without a usage line.
        {{"poll", "x", "--timeout", "soon"},
         "invalid value 'soon' for '--timeout <TIMEOUT>': expected an unsigned integer from 0 to 18446744073709551615",
         "",
         "For more information, try 'zorv poll --help'."},
        {{"frobnicate"},
         "unrecognized subcommand 'frobnicate'",
         "Usage: zorv [COMMAND]",
         "For more information, try 'zorv --help'."},
        // `help` has no --help of its own: the hint names one that answers.
        {{"help", "help", "x"},
         "unrecognized subcommand 'x'",
         "Usage: zorv help [COMMAND]...",
         "For more information, try 'zorv --help'."},
        {{"help", "live", "--help"},
         "unrecognized subcommand '--help'",
         "Usage: zorv live <COMMAND>",
         "For more information, try 'zorv live --help'."},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        const std::string expected_start = "error: " + c.message + "\n";
        EXPECT_EQ(o.err.rfind(expected_start, 0), 0u) << o.err;
        // The report is compared from both ends, which leaves room for tips in the middle. With a
        // usage the ending is a blank line, the usage and the hint; without one the hint follows
        // the blank line directly, so an unexpected usage line just before it would fail.
        const std::string expected_end = "\n\n" + (c.usage.empty() ? "" : c.usage + "\n") + c.hint + "\n";
        // The subtraction below is unsigned and would wrap round if the report were shorter than
        // the expected ending.
        ASSERT_GE(o.err.size(), expected_end.size());
        EXPECT_EQ(o.err.substr(o.err.size() - expected_end.size()), expected_end) << o.err;
    }
}

TEST(Process, TyposSuggestOnlyCloseVisibleNames) {
    struct Case {
        std::initializer_list<std::string> args;
        std::string tip;  // empty: no suggestion at all
    };
    const Case cases[] = {
        {{"sned"}, "tip: a similar subcommand exists: 'send'"},
        {{"live", "strat"}, "tip: a similar subcommand exists: 'start'"},
        {{"poll", "x", "--sesion-id", "a"}, "tip: a similar argument exists: '--session-id'"},
        {{"hook-chek"}, ""},  // hook-check is hidden
        {{"delivr", "t"}, ""},  // deliver is a hidden alias
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2);
        if (c.tip.empty()) {
            // Looking for the bare word rules out a tip about some other name as well, not just
            // one about the hidden name.
            EXPECT_EQ(o.err.find("similar"), std::string::npos) << o.err;
        } else {
            EXPECT_NE(o.err.find(c.tip), std::string::npos) << o.err;
        }
    }
}

TEST(Process, PipesAndNoColorGetPlainText) {
    for (std::vector<std::string> env : {std::vector<std::string>{}, std::vector<std::string>{"NO_COLOR=1"}}) {
        // The four command lines cover help on stdout, the bare call's help on stderr, an error
        // report and a rendering.
        for (auto args : {std::initializer_list<std::string>{"--help"}, {}, {"sned"}, {"setup", "x"}}) {
            EXPECT_FALSE(has_escape(run(args, env)));
        }
    }
}

TEST(Process, ColumnsSetsTheHelpWidth) {
    EXPECT_LE(longest_line(run({"list", "--help"}, {"COLUMNS=60"}).out), 60u);
    // Not a sane positive integer: the default width of 100.
    for (std::string bad : {"0", "-5", "abc", "99999", ""}) {
        // The page must equal the one made with COLUMNS unset, so a rejected value has no effect
        // of its own. That includes 99999, a number but beyond the accepted range.
        EXPECT_EQ(run({"list", "--help"}, {"COLUMNS=" + bad}).out, run({"list", "--help"}).out) << bad;
    }
}

TEST(Process, ATerminalGetsColourUnlessNoColorIsSet) {
    struct Case {
        std::vector<std::string> env;
        bool colour;
    };
    // NO_COLOR has to be non-empty to count: set to nothing, it leaves colour on.
    for (const Case& c : {Case{{}, true}, Case{{"NO_COLOR="}, true}, Case{{"NO_COLOR=1"}, false}}) {
        const Outcome help = run_on_terminal({"--help"}, c.env, 80);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(has_escape(help), c.colour);
        const Outcome error = run_on_terminal({"sned"}, c.env, 80);
        EXPECT_EQ(error.status, 2);
        EXPECT_EQ(has_escape(error), c.colour);
        if (c.colour) {
            EXPECT_EQ(error.out.rfind("\x1b[1;31merror:\x1b[0m ", 0), 0u) << error.out;
        } else {
            EXPECT_EQ(error.out.rfind("error: ", 0), 0u) << error.out;
        }
    }
}

TEST(Process, ATerminalsWidthShapesHelpAndColumnsOverridesIt) {
    EXPECT_LE(longest_line(run_on_terminal({"list", "--help"}, {"NO_COLOR=1"}, 60).out), 60u);
    // A line of more than 100 bytes is too long for the terminal's 60 columns and for the default
    // width, so it shows that COLUMNS decided.
    EXPECT_GT(longest_line(run_on_terminal({"list", "--help"}, {"NO_COLOR=1", "COLUMNS=120"}, 60).out), 100u);
}

// Characters at the UTF-8 edges come through exactly: as themselves when
// printable, escaped otherwise, and a long word is cut between characters.
TEST(Process, UserTextComesThroughByteForByte) {
    // U+0800 and U+1F600 are printable and come back as they are. U+0080 is a control and U+10FFFF
    // a noncharacter, so the rendering escapes both.
    const Outcome rendered = run({"setup", "<\xE0\xA0\x80\xF0\x9F\x98\x80\xC2\x80\xF4\x8F\xBF\xBF>"});
    EXPECT_EQ(rendered.status, 0);
    EXPECT_EQ(rendered.out, "Setup { id: \"<\xE0\xA0\x80\xF0\x9F\x98\x80\\u{80}\\u{10ffff}>\", mode: \"listen\" }\n");

    // The last four bytes begin like an emoji but end in FF, which makes the word invalid UTF-8.
    // Those four are escaped one by one, while the valid characters before them are treated as
    // usual.
    const Outcome quoted = run({"<\xE0\xA0\x80\xF0\x9F\x98\x80\xC2\x80\xF0\x9F\x98\xFF>"});
    EXPECT_EQ(quoted.status, 2);
    EXPECT_EQ(quoted.err.rfind("error: unrecognized subcommand "
                               "'<\xE0\xA0\x80\xF0\x9F\x98\x80\\u{80}\\x{f0}\\x{9f}\\x{98}\\x{ff}>'\n",
                               0),
              0u)
        << quoted.err;

    // Within the kernel's limit for one argument; one byte before the
    // characters shifts them against the cut.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // One byte and 25000 emoji of four bytes make 100001 bytes, the number the message must
    // report.
    std::string word = "a";
    // The same start with 19 emoji is 77 bytes. A twentieth would make 81, over the limit of 80,
    // so the cut falls before it and not inside it.
    std::string shown = "a";
    while (word.size() < 100000) word += emoji;
    while (shown.size() + emoji.size() <= 80) shown += emoji;
    const Outcome cut = run({word});
    EXPECT_EQ(cut.status, 2);
    const std::string expected =
        "error: unrecognized subcommand '" + shown + "...' (" + std::to_string(word.size()) + " bytes)\n";
    EXPECT_EQ(cut.err.rfind(expected, 0), 0u) << cut.err.substr(0, 200);
}

TEST(Process, OddCommandLinesNeverCrash) {
    const std::string huge(100000, 'a');
    const std::string bad_utf8 = "\xff\xfe";
    for (auto args : {std::initializer_list<std::string>{huge}, {"send", huge, huge},
                      {"setup", bad_utf8}, {"--", "--"}, {"-"}, {"--="}, {"live", "--"},
                      {"help", "help", "help"}, {"poll", "x", "--timeout", "99999999999999999999999"}}) {
        const Outcome o = run(args);
        // Both success and rejection will do, since the point is a normal exit. Death by a signal
        // shows as -1 and fails.
        EXPECT_TRUE(o.status == 0 || o.status == 2) << o.status << " " << o.err.substr(0, 200);
    }
}

TEST(Process, HelpOfHelpAndNamesAfterDashDash) {
    const Outcome help = run({"help", "help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zorv help [COMMAND]..."), std::string::npos) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;

    const Outcome after = run({"--", "send", "x"});
    EXPECT_EQ(after.status, 2);
    EXPECT_TRUE(after.out.empty()) << after.out;
    // After -- the word is a plain argument, not a command name. The report must say where to
    // write it, and must not offer the same name as a similar one.
    EXPECT_EQ(after.err.rfind("error: unexpected argument 'send' found", 0), 0u) << after.err;
    EXPECT_NE(after.err.find("write it before '--'"), std::string::npos) << after.err;
    EXPECT_EQ(after.err.find("similar"), std::string::npos) << after.err;
}

TEST(Process, CompletionVariableSelectsTheShellOrChangesNothing) {
    const Outcome plain = run({"setup", "x"});
    // Set but empty, the variable must act as if it were unset.
    const Outcome empty = run({"setup", "x"}, {"ZORV_COMPLETE="});
    EXPECT_EQ(empty.status, plain.status);
    EXPECT_EQ(empty.out, plain.out);

    for (std::string shell : {"bash", "zsh", "fish"}) {
        const Outcome script = run({}, {"ZORV_COMPLETE=" + shell});
        EXPECT_EQ(script.status, 0) << shell;
        EXPECT_NE(script.out.find("ZORV_COMPLETE=" + shell + " zorv"), std::string::npos) << shell;
        EXPECT_EQ(script.err, "") << shell;
        // A call-back with a line already wrong: an empty answer, no error.
        // (bash sends the line, the others its words.)
        const std::vector<std::string> env = {"ZORV_COMPLETE=" + shell};
        // The script calls back with -- and the line typed so far. For bash that is one string,
        // its trailing space meaning that a new word has begun; for zsh and fish an empty last
        // word says the same.
        const Outcome wrong = shell == "bash" ? run({"--", "zorv sned "}, env) : run({"--", "sned", ""}, env);
        EXPECT_EQ(wrong.status, 0) << shell;
        EXPECT_EQ(wrong.out, "-\n\n\n") << shell;
        EXPECT_EQ(wrong.err, "") << shell;
        // Words that are no call-back are refused rather than parsed.
        EXPECT_EQ(run({"setup", "x"}, {"ZORV_COMPLETE=" + shell}).status, 2) << shell;
    }

    const Outcome unknown = run({"setup", "x"}, {"ZORV_COMPLETE=tcsh"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "error: ZORV_COMPLETE names an unknown shell 'tcsh': expected bash, zsh or fish\n");
}

// Output that cannot be written is a failure, said on stderr: a full disk
// (`zorv --help >/dev/full`), a closed stdout (`zorv send x >&-`).
TEST(Process, UnwritableOutputFailsWithAMessageOnStderr) {
    struct Case {
        std::initializer_list<std::string> args;
        Stdout stdout_to;
        std::string message;
    };
    const std::string full = "error: cannot write to standard output: No space left on device\n";
    const std::string closed = "error: cannot write to standard output: Bad file descriptor\n";
    const Case cases[] = {
        {{"--help"}, Stdout::full, full},
        {{"-V"}, Stdout::full, full},
        {{"setup", "x"}, Stdout::full, full},
        {{"send", "x"}, Stdout::closed, closed},
        {{"help", "live"}, Stdout::closed, closed},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args, {}, c.stdout_to);
        // Status 1 marks output that could not be written, apart from the 2 of a rejected command
        // line. The first argument labels the case in a failure.
        EXPECT_EQ(o.status, 1) << *c.args.begin();
        EXPECT_EQ(o.err, c.message) << *c.args.begin();
    }
    // A rejection stays one, whether or not its report can be written.
    EXPECT_EQ(run({"sned"}, {}, Stdout::closed).status, 2);
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ZORV_GENERATE prints what the build writes into the manual page and what
// the committed reference holds below its banner.
TEST(Process, GenerateVariablePrintsTheManualPageAndTheReference) {
    const std::string page_path = ::testing::TempDir() + "zorv_generated.1";
    const std::string command = std::string(ZORV_GEN_DOCS) + " --man " + page_path + " --date 2023-11-14";
    // The generator writes the page that the executable must reproduce, so the comparison means
    // nothing unless it succeeded.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // 1700000000 seconds after the epoch falls, in UTC, on the day given to --date above, so both
    // pages carry the same date.
    const Outcome man = run({}, {"ZORV_GENERATE=man", "SOURCE_DATE_EPOCH=1700000000"});
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_EQ(man.out, file_text(page_path));
    std::remove(page_path.c_str());

    const std::string reference = file_text(ZORV_REFERENCE);
    const std::size_t body = reference.find("-->\n\n");
    ASSERT_NE(body, std::string::npos);
    const Outcome markdown = run({}, {"ZORV_GENERATE=markdown"});
    EXPECT_EQ(markdown.status, 0);
    // The marker that closes the banner, "-->" and two newlines, is 5 bytes long; the text after
    // it must match to the last byte.
    EXPECT_EQ(markdown.out, reference.substr(body + 5));

    // Without SOURCE_DATE_EPOCH the page carries today's date.
    const Outcome today = run({}, {"ZORV_GENERATE=man"});
    // The day changes from run to run, so the check stops after the first two digits of the year.
    EXPECT_EQ(today.out.rfind(".TH \"ZORV\" \"1\" \"20", 0), 0u) << today.out.substr(0, 60);

    const Outcome unknown = run({}, {"ZORV_GENERATE=pdf"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "error: ZORV_GENERATE names an unknown document 'pdf': expected man, markdown or schema\n");
    // The variable asks for a document, so command words beside it are refused rather than run.
    // Set but empty, it leaves the command to run as usual.
    EXPECT_EQ(run({"setup", "x"}, {"ZORV_GENERATE=man"}).status, 2);
    EXPECT_EQ(run({"setup", "x"}, {"ZORV_GENERATE="}).out, run({"setup", "x"}).out);
}

}  // namespace
