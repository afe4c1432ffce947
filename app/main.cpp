// The `zorv` front end: parses its own command line with the zorv grammar and
// shows the outcome. What each command does is handled elsewhere; on success
// this program prints the parsed command in its one-line rendering.
//
// Exit statuses:
//   0  a command was parsed, or help or the version was asked for
//   1  the output could not be written, or memory ran out
//   2  the command line was rejected (a bare `zorv` included: it gets the
//      help on stderr), or ZORV_COMPLETE names no known shell
//
// ZORV_COMPLETE set to a shell's name turns zorv into that shell's tab
// completion (see shell_completion.hpp); unset or empty, it changes nothing.
//
// Start-up is kept small on purpose: no iostreams, no locale, nothing global
// that allocates. Output goes out with write(2), one call per stream.

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_set.hpp"
#include "cli/root.hpp"
#include "cmdline/help/help.hpp"
#include "cmdline/parse.hpp"
#include "cmdline/help/report.hpp"
#include "shell_completion.hpp"

namespace {

constexpr std::size_t default_width = 100;
constexpr std::uint64_t max_width = 1000;  // COLUMNS beyond this is taken as garbage

constexpr int exit_ok = 0;
constexpr int exit_failure = 1;
constexpr int exit_usage = 2;

// Writes all of `text`, retrying after signals and short writes.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Colour follows the no-color.org convention: a non-empty NO_COLOR turns it
// off; otherwise only a terminal gets escape sequences.
bool colour_allowed() {
    const char* no_color = std::getenv("NO_COLOR");
    return no_color == nullptr || no_color[0] == '\0';
}

bool styled_stream(int fd, bool colour) { return colour && ::isatty(fd) == 1; }

// COLUMNS when it holds a sane positive integer, else the width of the
// terminal on stdout, else a fixed default.
std::size_t help_width() {
    if (const char* columns = std::getenv("COLUMNS")) {
        const auto value = cmdline::parse_unsigned(columns, max_width);
        if (value && *value > 0) return static_cast<std::size_t>(*value);
    }
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return default_width;
}

int run(std::span<const std::string_view> args) {
    // Hooks run this on every tool use, and nearly always with a valid command:
    // that path needs neither the terminal's width nor whether a stream is a
    // terminal, so those system calls wait until a text is to be shown.
    auto result = zorv::Cli::parse_raw(args);
    if (result && result->command) {
        std::string line;
        result->command->render(line);
        line += '\n';
        return write_all(STDOUT_FILENO, line) ? exit_ok : exit_failure;
    }

    // Parsed, yet no command (`zorv --`): the grammar accepts it, but there is
    // nothing to run, so it is reported as the usage error it is.
    zorv::ParseError error = result ? zorv::missing_subcommand_error() : std::move(result.error());

    // The text is rendered once, styled for the stream it is bound for:
    // stdout for help and version, stderr for everything else.
    const bool colour = colour_allowed();
    const int fd = cmdline::answer_fd(error);
    const bool styled = styled_stream(fd, colour);
    const cmdline::AnswerStyle style{help_width(), fd == STDOUT_FILENO && styled, fd == STDERR_FILENO && styled};
    const cmdline::Answer reply = cmdline::answer(std::move(error), zorv::root_command, style);
    const bool written = cmdline::write_answer(reply);
    return reply.exit_status == exit_ok && !written ? exit_failure : reply.exit_status;
}

int run_completion(std::string_view shell_name, std::span<const std::string_view> args) {
    const std::optional<zorv::Shell> shell = zorv::shell_named(shell_name);
    if (!shell) {
        std::string message = "error: ZORV_COMPLETE names an unknown shell '";
        message.append(shell_name).append("': expected bash, zsh or fish\n");
        write_all(STDERR_FILENO, message);
        return exit_usage;
    }
    if (args.size() <= 1) return write_all(STDOUT_FILENO, zorv::registration_script(*shell)) ? exit_ok : exit_failure;
    auto reply = zorv::completion_reply(*shell, zorv::root_command, args.subspan(1));
    if (!reply) {
        write_all(STDERR_FILENO, "error: " + reply.error() + '\n');
        return exit_usage;
    }
    return write_all(STDOUT_FILENO, *reply) ? exit_ok : exit_failure;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string_view> args;
        args.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 1);
        if (argc <= 0) args.emplace_back(zorv::program_name);  // exec'd with an empty argv
        for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
        if (const char* shell = std::getenv("ZORV_COMPLETE"); shell != nullptr && shell[0] != '\0')
            return run_completion(shell, args);
        return run(args);
    } catch (const std::bad_alloc&) {
        write_all(STDERR_FILENO, "error: out of memory\n");
    } catch (...) {
        write_all(STDERR_FILENO, "error: internal failure\n");
    }
    return exit_failure;
}
