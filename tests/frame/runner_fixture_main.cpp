// SPDX-License-Identifier: MIT
// A four-case registry run through the real case runner, one case for each
// way the runner must judge a case. It fails on purpose; runner_test drives it.
#include <array>
#include <string>

#include "suite/case_entry.hpp"
#include "suite/checks.hpp"
#include "suite/runner.hpp"

namespace {

using zorv::Cli;
using zorv::Commands;

// Gives suite::run_cases four small cases that end in different ways: a failed check, a pass, an
// ignored case and a failure that is expected. The cases share no state. main passes on the
// registry and the command line, and the runner's result becomes the exit status that runner_test
// reads.
void a_fails_variant_check() {
    const auto result = Cli::parse_args({"zorv", "poll", "x"});
    // runner_test searches this file for the remark at the end of this line to learn the expected
    // position, so the remark must stay on the line of the call.
    suite::parse_as<Commands::Setup>(result, "expected Setup, got ");  // the failure is reported here
    suite::check_true(false, "a failed check must end the case");
}

void b_passes_after_a_failure() {
    const auto result = Cli::parse_args({"zorv", "setup", "x"});
    const auto setup = suite::parse_as<Commands::Setup>(result, "expected Setup, got ");
    suite::check_eq(setup.id, "x");
    // The command line gives no mode, so this is the default.
    suite::check_eq(setup.mode, "listen");
}

// Passes when it is run, so --include-ignored can turn it from skipped to OK.
void c_ignored() {
    const auto result = Cli::parse_args({"zorv", "whoami"});
    suite::parse_as<Commands::Whoami>(result, "expected Whoami, got ");
}

void d_expects_failure() { suite::check_eq(std::string("a"), "b"); }

constexpr std::string_view source = __FILE__;

constexpr std::array registry = {
    suite::plain_case("a_fails_variant_check", &a_fails_variant_check, source, 15, 6),
    suite::plain_case("b_passes_after_a_failure", &b_passes_after_a_failure, source, 21, 6),
    suite::CaseEntry{.name = "c_ignored",
                     .ignore = true,
                     .ignore_message = "needs a running perch daemon",
                     .source_path = source,
                     .function = &c_ignored},
    suite::CaseEntry{.name = "d_expects_failure",
                     .expected_failure = {suite::ExpectedFailure::Kind::containing, "left: \"a\"\n right: \"b\""},
                     .source_path = source,
                     .function = &d_expects_failure},
};

// A case added out of order stops the build.
static_assert(suite::names_ascend(registry));

}  // namespace

int main(int argc, char** argv) { return suite::run_cases(registry, argc, argv, "fixture"); }
