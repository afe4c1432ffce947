#include "cmdline/frontend/run.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "cmdline/complete/shell.hpp"
#include "cmdline/frontend/docs.hpp"
#include "cmdline/frontend/report.hpp"
#include "cmdline/frontend/terminal.hpp"

namespace cmdline::frontend_detail {
namespace {

const char* non_empty_env(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

int usage_error(const std::string& message) {
    write_all(STDERR_FILENO, "error: " + message + '\n');
    return exit_usage;
}

int answer_completion(const Tool& tool, const std::string& variable, std::string_view shell_name,
                      std::span<const std::string_view> args) {
    const std::optional<Shell> shell = shell_named(shell_name);
    if (!shell)
        return usage_error(variable + " names an unknown shell '" + std::string(shell_name) +
                           "': expected bash, zsh or fish");
    if (args.size() <= 1) return print_output(registration_script(*shell, tool.root.name()));
    auto reply = completion_reply(*shell, tool.root, args.subspan(1));
    if (!reply) return usage_error(reply.error());
    return print_output(*reply);
}

int answer_generation(const Tool& tool, const std::string& variable, std::string_view kind,
                      std::span<const std::string_view> args) {
    if (args.size() > 1)
        return usage_error(variable + " is set: run " + std::string(tool.root.name()) +
                           " without arguments to print the document, or unset " + variable);
    auto document = generate_document(kind, tool.root,
                                      standard_sections(tool.root, tool.own_sections ? tool.own_sections()
                                                                                     : std::vector<ReferenceSection>{}),
                                      page_date());
    if (!document) return usage_error(document.error());
    return print_output(*document);
}

}  // namespace

std::expected<Matches, int> begin(const Tool& tool, std::span<const std::string_view> args) {
    const std::string_view program = tool.root.name();
    if (const std::string variable = completion_variable(program); const char* shell = non_empty_env(variable))
        return std::unexpected(answer_completion(tool, variable, shell, args));
    if (const std::string variable = generation_variable(program); const char* kind = non_empty_env(variable))
        return std::unexpected(answer_generation(tool, variable, kind, args));
    auto matches = parse_raw(tool.root, args);
    if (!matches) return std::unexpected(report(tool, std::move(matches.error())));
    return std::move(*matches);
}

int report(const Tool& tool, Error error) {
    // The text is rendered once, styled for the stream it is bound for.
    const bool colour = colour_allowed();
    const int fd = report_fd(error);
    const bool styled = styled_stream(fd, colour);
    const ReportStyle style{help_width(), fd == STDOUT_FILENO && styled, fd == STDERR_FILENO && styled};
    const ErrorReport reply = report_error(std::move(error), tool.root, style);
    if (write_report(reply)) return reply.exit_status;
    // A rejection stays one; help or a version that did not arrive is a failure.
    return reply.exit_status == exit_success ? report_write_failure(reply.fd, errno) : reply.exit_status;
}

int out_of_memory() {
    write_all(STDERR_FILENO, "error: out of memory\n");
    return exit_failure;
}

int internal_failure() {
    write_all(STDERR_FILENO, "error: internal failure\n");
    return exit_failure;
}

}  // namespace cmdline::frontend_detail
