// SPDX-License-Identifier: MIT
// The case runner's contract, seen from outside: the fixture registry of
// runner_fixture_main.cpp is run as a process and its report and exit status
// are read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Runs the fixture program through the shell, keeps its output and exit status, and reads the
// runner's verdicts from that text. Tests of the default behaviour share one run, made by full()
// on first use; the option tests start their own. case_report cuts out the section of one case, so
// that text from another case cannot satisfy a check. A status of -1 means that no exit status was
// obtained, which is why tests expecting a failed run rule it out as well as zero.
struct FixtureRun {
    std::string output;
    int status = -1;
};

FixtureRun run_fixture(const std::string& options) {
    // The quotes keep a path with spaces whole, while the options stay unquoted for the shell to
    // split. Colour codes would break the text searches, and popen reads standard output alone, so
    // standard error is sent there too.
    const std::string command = std::string("'") + FRAME_FIXTURE_PATH + "' --gtest_color=no " + options + " 2>&1";
    FixtureRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // pclose returns a wait status, from which an exit code may be taken only after a normal exit.
    const int raw = pclose(pipe);
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

// The line of the fixture that holds the failing variant check.
int reported_line() {
    // Counting from 1 up to the marker lets the expected position follow edits to the fixture. A
    // file that does not open or holds no marker gives -1.
    std::ifstream in(FRAME_FIXTURE_SOURCE);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find("// the failure is reported here") != std::string::npos) return number;
    }
    return -1;
}

// What the runner printed between the start and the end of one case.
std::string case_report(const std::string& output, std::string_view name) {
    // The newline after the name keeps a longer name with the same beginning from matching. The
    // end is the name followed by " (", where the elapsed time starts, whatever the verdict before
    // it. If either is not found, the report is empty.
    const std::string start = "[ RUN      ] fixture." + std::string(name) + "\n";
    const std::size_t from = output.find(start);
    if (from == std::string::npos) return {};
    const std::size_t end = output.find("fixture." + std::string(name) + " (", from + start.size());
    if (end == std::string::npos) return {};
    const std::size_t line_end = output.find('\n', end);
    return output.substr(from, line_end - from);
}

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The rendering of what "zorv poll x" parses to: x is given, the rest are defaults.
constexpr std::string_view variant_message =
    "expected Setup, got Poll { id: \"x\", mode: \"listen\", setup: false, live: false, psyche: false, "
    "timeout: 500, session_id: None, pulse_interval: None, parent: None, once: false }";

// The whole fixture run, once per process.
const FixtureRun& full() {
    static const FixtureRun run = run_fixture("");
    return run;
}

TEST(Runner, FailingCaseMakesTheRunFail) {
    EXPECT_NE(full().status, 0) << full().output;
    EXPECT_NE(full().status, -1) << "the fixture did not run to an exit";
}

TEST(Runner, FailureIsReportedWithItsMessageAndPosition) {
    const std::string report = case_report(full().output, "a_fails_variant_check");
    ASSERT_FALSE(report.empty()) << full().output;
    EXPECT_TRUE(has(report, "[  FAILED  ] fixture.a_fails_variant_check")) << report;
    // The newlines on both sides require the message to fill its line, with nothing before or
    // after it.
    EXPECT_TRUE(has(report, "\n" + std::string(variant_message) + "\n")) << report;
    const int line = reported_line();
    // With -1 the search below would look for a line number that is never printed.
    ASSERT_GT(line, 0);
    EXPECT_TRUE(has(report, "runner_fixture_main.cpp:" + std::to_string(line) + ": Failure")) << report;
    // The failed check ended the case: the check after it never ran.
    EXPECT_FALSE(has(report, "a failed check must end the case")) << report;
}

TEST(Runner, CasesAfterAFailureStillRunInRegistryOrder) {
    const std::string& out = full().output;
    EXPECT_TRUE(has(out, "[       OK ] fixture.b_passes_after_a_failure")) << out;
    // Start lines must appear at rising positions, and finding the later three shows that the
    // first failure did not stop the run.
    std::size_t last = 0;
    for (std::string_view name : {"a_fails_variant_check", "b_passes_after_a_failure", "c_ignored", "d_expects_failure"}) {
        const std::size_t at = out.find("[ RUN      ] fixture." + std::string(name));
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GE(at, last) << name;
        last = at;
    }
}

TEST(Runner, IgnoredCaseIsSkippedWithItsReason) {
    const std::string report = case_report(full().output, "c_ignored");
    EXPECT_TRUE(has(report, "[  SKIPPED ] fixture.c_ignored")) << report;
    EXPECT_TRUE(has(report, "needs a running perch daemon")) << report;
}

TEST(Runner, ExpectedFailureWithItsTextPasses) {
    const std::string report = case_report(full().output, "d_expects_failure");
    // The check inside the case does fail; its message holds the awaited text, and that turns the
    // verdict to OK.
    EXPECT_TRUE(has(report, "[       OK ] fixture.d_expects_failure")) << report;
}

TEST(RunnerOptions, IncludeIgnoredRunsTheIgnoredCase) {
    // The filter leaves out the failing case, which would make the exit status nonzero whatever
    // happened to this one.
    const FixtureRun run = run_fixture("--include-ignored --gtest_filter=fixture.c_ignored");
    EXPECT_TRUE(has(run.output, "[       OK ] fixture.c_ignored")) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(RunnerOptions, SelectingOnlyPassingCasesSucceeds) {
    // The first filter names the wanted cases; the second, with its leading minus, runs everything
    // but a_*. That includes c_ignored, so a skipped case must not fail the run.
    for (const char* filter : {"--gtest_filter=fixture.b_*:fixture.d_*", "--gtest_filter=-fixture.a_*"}) {
        const FixtureRun run = run_fixture(filter);
        EXPECT_EQ(run.status, 0) << filter << "\n" << run.output;
        EXPECT_FALSE(has(run.output, "a_fails_variant_check")) << filter << "\n" << run.output;
        EXPECT_TRUE(has(run.output, "[       OK ] fixture.b_passes_after_a_failure")) << filter;
    }
}

TEST(RunnerOptions, SelectingTheFailingCaseAloneFails) {
    const FixtureRun run = run_fixture("--gtest_filter=fixture.a_fails_variant_check");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.status, -1) << run.output;
}

}  // namespace
