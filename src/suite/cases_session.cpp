// SPDX-License-Identifier: MIT
// Cases of the session lifecycle and diagnostic commands.
#include <optional>

#include "suite/cases.hpp"
#include "suite/checks.hpp"
#include "suite/command_lines.hpp"

namespace suite::cases {

using zorv::Cli;
using zorv::Commands;

// ---- session lifecycle -----------------------------------------------------

void parse_cleanup_session() {
    const auto cleanup = parse_as<Commands::CleanupSession>(Cli::parse_args(lines::parse_cleanup_session),
                                                            "expected CleanupSession, got ");
    check_eq(cleanup.session_id, std::nullopt);
}

void parse_cleanup_session_with_id() {
    const auto cleanup = parse_as<Commands::CleanupSession>(Cli::parse_args(lines::parse_cleanup_session_with_id),
                                                            "expected CleanupSession, got ");
    check_eq(cleanup.session_id, some("sess123"));
}

void parse_gsd_setup() {
    const auto result = Cli::parse_args(lines::parse_gsd_setup);
    const auto& command = check_present(check_result(result));
    check_true(command.is<Commands::GsdSetup>(), "assertion failed: matches!(cli.command.unwrap(), Commands::GsdSetup)");
}

void parse_reboot() {
    const auto& reboot = parse_as<Commands::Reboot>(Cli::parse_args(lines::parse_reboot), "expected Reboot, got ");
    check_eq(reboot.id, some("myid"));
}

void parse_reboot_without_id() {
    const auto reboot =
        parse_as<Commands::Reboot>(Cli::parse_args(lines::parse_reboot_without_id), "expected Reboot, got ");
    check_eq(reboot.id, std::nullopt);
}

void parse_stash() {
    const auto stash = parse_as<Commands::Stash>(Cli::parse_args(lines::parse_stash), "expected Stash, got ");
    check_eq(stash.id, "myid");
    check_eq(stash.has_psyche, std::nullopt);
}

void parse_stash_with_psyche() {
    const auto stash =
        parse_as<Commands::Stash>(Cli::parse_args(lines::parse_stash_with_psyche), "expected Stash, got ");
    check_eq(stash.id, "myid");
    check_eq(stash.has_psyche, some("has_psyche"));
}

void parse_session_resume() {
    const auto result = Cli::parse_args(lines::parse_session_resume);
    const auto& command = check_present(check_result(result));
    check_true(command.is<Commands::SessionResume>(),
               "assertion failed: matches!(cli.command.unwrap(), Commands::SessionResume)");
}

// ---- diagnostics -----------------------------------------------------------

void parse_doctor() {
    const auto doctor = parse_as<Commands::Doctor>(Cli::parse_args(lines::parse_doctor), "expected Doctor, got ");
    check_true(!doctor.fix, "assertion failed: !fix");
}

void parse_doctor_fix() {
    const auto& doctor = parse_as<Commands::Doctor>(Cli::parse_args(lines::parse_doctor_fix), "expected Doctor, got ");
    check_true(doctor.fix, "assertion failed: fix");
}

}  // namespace suite::cases
