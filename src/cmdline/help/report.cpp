/*
 * Turns a parse error into a stream, an exit status and a text, then writes that text out.
 * `answer` picks the stream first because the styling depends on it, and has the error prepared in
 * that style before reading its message. Help and version texts then pass through as they are,
 * while other errors are laid out by `error_report`.
 */
#include "cmdline/help/report.hpp"

#include <unistd.h>

#include <cerrno>

namespace cmdline {
namespace {

// Leaves exactly one newline at the end: "a\n\n" becomes "a\n", and an empty text becomes a lone
// newline.
void ensure_newline(std::string& text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += '\n';
}

}  // namespace

std::string error_report(const Error& error, bool styled) {
    std::string out = styled ? "\x1b[1;31merror:\x1b[0m " : "error: ";
    out += error.message;
    ensure_newline(out);
    if (!error.usage.empty()) {
        out += '\n';
        out += error.usage;
        ensure_newline(out);
    }
    if (!error.help_hint.empty()) {
        // A usage has already opened with the blank line, so the hint follows it directly.
        if (error.usage.empty()) out += '\n';
        out += error.help_hint;
        ensure_newline(out);
    }
    return out;
}

Answer answer(Error error, const Command& root, const AnswerStyle& style) {
    Answer out;
    out.fd = answer_fd(error);
    const bool styled = out.fd == 1 ? style.stdout_styled : style.stderr_styled;
    prepare_for_display(error, root, HelpStyle{style.width, styled});
    if (error.is_request() || error.kind == ErrorKind::help_on_empty_command_line) {
        out.exit_status = error.is_request() ? exit_success : exit_usage;
        out.text = std::move(error.message);
        ensure_newline(out.text);
        return out;
    }
    out.exit_status = exit_usage;
    out.text = error_report(error, styled);
    return out;
}

bool write_answer(const Answer& answer) {
    std::string_view text = answer.text;
    while (!text.empty()) {
        const ssize_t n = ::write(answer.fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace cmdline
