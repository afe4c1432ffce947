// SPDX-License-Identifier: MIT
// Cases of the messaging commands: setup, poll, send, ring, reply, list, stop.
#include <cstdint>
#include <optional>

#include "suite/cases.hpp"
#include "suite/checks.hpp"
#include "suite/command_lines.hpp"

namespace suite::cases {

using zorv::Cli;
using zorv::Commands;

// ---- perch registration and polling ---------------------------------------

void parse_setup() {
    const auto setup = parse_as<Commands::Setup>(Cli::parse_args(lines::parse_setup), "expected Setup, got ");
    check_eq(setup.id, "testid");
    check_eq(setup.mode, "listen");
}

void parse_setup_with_mode() {
    const auto& setup =
        parse_as<Commands::Setup>(Cli::parse_args(lines::parse_setup_with_mode), "expected Setup, got ");
    check_eq(setup.id, "testid");
    check_eq(setup.mode, "wait");
}

void parse_poll_minimal() {
    const auto poll = parse_as<Commands::Poll>(Cli::parse_args(lines::parse_poll_minimal), "expected Poll, got ");
    check_eq(poll.id, "myid");
    check_eq(poll.mode, "listen");
    check_true(!poll.setup, "assertion failed: !setup");
    check_true(!poll.live, "assertion failed: !live");
    check_true(!poll.psyche, "assertion failed: !psyche");
    check_eq(poll.timeout, std::uint64_t{500});
}

void parse_poll_all_flags() {
    const auto poll = parse_as<Commands::Poll>(Cli::parse_args(lines::parse_poll_all_flags), "expected Poll, got ");
    check_eq(poll.id, "myid");
    check_eq(poll.mode, "listen");
    check_true(poll.setup, "assertion failed: setup");
    check_true(poll.live, "assertion failed: live");
    check_true(poll.psyche, "assertion failed: psyche");
    check_eq(poll.timeout, std::uint64_t{500});
}

void parse_poll_session_id() {
    const auto poll = parse_as<Commands::Poll>(Cli::parse_args(lines::parse_poll_session_id), "expected Poll, got ");
    check_eq(poll.id, "myid");
    check_eq(poll.session_id, some("abc-123-uuid"));
}

// ---- sending and replying ------------------------------------------------

void parse_send() {
    const auto& send = parse_as<Commands::Send>(Cli::parse_args(lines::parse_send), "expected Send, got ");
    check_eq(send.target, "target");
    check_eq(send.from, some("from"));
    check_eq(send.reply_to, std::nullopt);
    check_true(!send.deferred, "assertion failed: !deferred");
}

void parse_send_without_from() {
    const auto send = parse_as<Commands::Send>(Cli::parse_args(lines::parse_send_without_from), "expected Send, got ");
    check_eq(send.target, "target");
    check_eq(send.from, std::nullopt);
    check_eq(send.reply_to, std::nullopt);
    check_true(!send.deferred, "assertion failed: !deferred");
}

void parse_send_with_reply_to() {
    const auto send = parse_as<Commands::Send>(Cli::parse_args(lines::parse_send_with_reply_to),
                                               "expected Send with --reply-to, got ");
    check_eq(send.target, "target");
    check_eq(send.from, std::nullopt);
    check_eq(send.reply_to, some("myid"));
    check_true(!send.deferred, "assertion failed: !deferred");
}

void parse_send_deferred() {
    const auto send =
        parse_as<Commands::Send>(Cli::parse_args(lines::parse_send_deferred), "expected Send with --deferred, got ");
    check_eq(send.target, "target");
    check_eq(send.from, some("from"));
    check_eq(send.reply_to, std::nullopt);
    check_true(send.deferred, "assertion failed: deferred");
}

void parse_deliver_alias() {
    const auto send = parse_as<Commands::Send>(Cli::parse_args(lines::parse_deliver_alias),
                                               "expected Send (via deliver alias), got ");
    check_eq(send.target, "target");
    check_eq(send.from, some("from"));
    check_eq(send.reply_to, std::nullopt);
    check_true(!send.deferred, "assertion failed: !deferred");
}

void parse_ring() {
    const auto& ring = parse_as<Commands::Ring>(Cli::parse_args(lines::parse_ring), "expected Ring, got ");
    check_eq(ring.target, "target");
    check_eq(ring.from, some("from"));
}

void parse_ring_without_from() {
    const auto ring = parse_as<Commands::Ring>(Cli::parse_args(lines::parse_ring_without_from), "expected Ring, got ");
    check_eq(ring.target, "target");
    check_eq(ring.from, std::nullopt);
}

void parse_ask_alias() {
    const auto ring =
        parse_as<Commands::Ring>(Cli::parse_args(lines::parse_ask_alias), "expected Ring (via ask alias), got ");
    check_eq(ring.target, "target");
    check_eq(ring.from, some("from"));
}

void parse_reply_deprecated() {
    const auto reply =
        parse_as<Commands::Reply>(Cli::parse_args(lines::parse_reply_deprecated), "expected Reply (deprecated), got ");
    check_eq(reply.sender, "sender");
    check_eq(reply.my_id, some("myid"));
}

// ---- listing and stopping perches ------------------------------------------

void parse_list() {
    const auto result = Cli::parse_args(lines::parse_list);
    const auto* list = check_present(check_result(result)).get_if<Commands::List>();
    check_true(list && !list->all && !list->offline && !list->here && !list->verbose,
               "assertion failed: matches!(cli.command.unwrap(), Commands::List\n"
               "    { all: false, offline: false, here: false, verbose: false })");
}

void parse_stop_id() {
    const auto stop = parse_as<Commands::Stop>(Cli::parse_args(lines::parse_stop_id), "expected Stop, got ");
    check_eq(stop.id, some("myid"));
    check_true(!stop.all, "assertion failed: !all");
}

void parse_stop_all() {
    const auto stop = parse_as<Commands::Stop>(Cli::parse_args(lines::parse_stop_all), "expected Stop, got ");
    check_eq(stop.id, std::nullopt);
    check_true(stop.all, "assertion failed: all");
}

}  // namespace suite::cases
