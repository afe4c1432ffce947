// SPDX-License-Identifier: MIT
#include "cmdline/frontend/report.hpp"

#include <utility>

namespace cmdline {
namespace {

// Leaves exactly one newline at the end, however many the text came with: "a\n\n" becomes "a\n",
// and an empty text becomes a lone newline.
void ensure_newline(std::string& text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += '\n';
}

}  // namespace

std::string error_text(const Error& error, bool styled) {
    std::string out = styled ? "\x1b[1;31merror:\x1b[0m " : "error: ";
    out += error.message;
    ensure_newline(out);
    // A value at fault is about that value: its report shows no usage line
    // (the error still carries one, for a caller's own display).
    const bool about_a_value = is_about_a_value(error.kind);
    if (!error.usage.empty() && !about_a_value) {
        out += '\n';
        out += error.usage;
        ensure_newline(out);
    }
    if (!error.help_hint.empty()) {
        // The hint follows a printed usage line directly; when none was printed, it needs its own
        // blank line to stand apart from the message.
        if (error.usage.empty() || about_a_value) out += '\n';
        out += error.help_hint;
        ensure_newline(out);
    }
    return out;
}

ErrorReport report_error(Error error, const Command& root, const ReportStyle& style) {
    // The table is a local that must outlive the call below; the returned report owns its text and
    // keeps no view into it.
    const Table table(root);
    return report_error(std::move(error), table, style);
}

ErrorReport report_error(Error error, const TableView& table, const ReportStyle& style) {
    ErrorReport out;
    // The stream comes first because it decides the styling, and the styling must be known before
    // anything is rendered for display.
    out.fd = report_fd(error);
    const bool styled = out.fd == 1 ? style.stdout_styled : style.stderr_styled;
    prepare_for_display(error, table, HelpStyle{style.width, styled});
    if (error.is_request() || error.kind == ErrorKind::help_on_empty_command_line) {
        out.exit_status = error.is_request() ? exit_success : exit_usage;
        out.text = std::move(error.message);
        ensure_newline(out.text);
        return out;
    }
    out.exit_status = exit_usage;
    out.text = error_text(error, styled);
    return out;
}

}  // namespace cmdline
