// SPDX-License-Identifier: MIT
// Check primitives of the parse cases. The first check that fails raises a
// CheckFailure carrying its message and position, which ends the case.
#pragma once

#include "cmdline/expected.hpp"
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "cli/render.hpp"
#include "cli/root.hpp"
#include "suite/command_lines.hpp"

namespace suite {

struct CheckFailure {
    std::string message;
    std::source_location where;
};

[[noreturn]] void fail(std::string message, std::source_location where);

using ParseResult = cmdline::expected<zorv::Cli, zorv::ParseError>;

// Result check: the parse yielded a Cli.
const zorv::Cli& check_result(const ParseResult& result,
                              std::source_location where = std::source_location::current());
// A reference into a temporary result would dangle: keep the result in a variable.
const zorv::Cli& check_result(ParseResult&& result, std::source_location where = {}) = delete;

// Presence check: the Cli holds a command.
const zorv::Commands& check_present(const zorv::Cli& cli,
                                    std::source_location where = std::source_location::current());

// Variant check: the command is a V; else `message` followed by the rendered command.
template <class V>
const V& check_variant(const zorv::Commands& command, std::string_view message,
                       std::source_location where = std::source_location::current()) {
    if (const V* v = command.get_if<V>()) return *v;
    std::string text(message);
    command.render(text);
    fail(std::move(text), where);
}

// Variant check for a live subcommand: the command is Live holding a V.
template <class V>
const V& check_live_variant(const zorv::Commands& command, std::string_view message,
                            std::source_location where = std::source_location::current()) {
    if (const auto* live = command.get_if<zorv::Commands::Live>()) {
        if (const V* v = live->command.get_if<V>()) return *v;
    }
    std::string text(message);
    command.render(text);
    fail(std::move(text), where);
}

// Result, presence and variant checks in one step, as every parse case begins.
// The record comes back by value, so it outlives the parse result.
template <class V>
V parse_as(const ParseResult& result, std::string_view message,
                  std::source_location where = std::source_location::current()) {
    return check_variant<V>(check_present(check_result(result, where), where), message, where);
}

template <class V>
V parse_as_live(const ParseResult& result, std::string_view message,
                       std::source_location where = std::source_location::current()) {
    return check_live_variant<V>(check_present(check_result(result, where), where), message, where);
}

std::string equality_message(const std::string& left, const std::string& right);

// Equality check: the actual value (left) equals the expected value (right);
// both are rendered on failure, actual first.
template <class Actual, class Expected>
void check_eq(const Actual& actual, const Expected& expected,
              std::source_location where = std::source_location::current()) {
    if (actual == expected) return;
    fail(equality_message(zorv::rendered(actual), zorv::rendered(expected)), where);
}

// Truth check: the condition holds, else the case's message.
void check_true(bool condition, std::string_view message,
                std::source_location where = std::source_location::current());

// Rejection check: the parse yielded an error, else the case's message.
void check_rejected(const ParseResult& result, std::string_view message,
                    std::source_location where = std::source_location::current());

// The row of the case named `name` (command_lines.hpp): its command line and
// what it gives.
const CommandLine& row_of(std::string_view name, std::source_location where = std::source_location::current());

// The command a row says its line parses to, as a V; a row that says
// otherwise is a fault of the table and fails the case.
template <class V>
const V& expected_as(const CommandLine& row, std::source_location where = std::source_location::current()) {
    const zorv::Commands* command = row.gives ? std::get_if<zorv::Commands>(&*row.gives) : nullptr;
    if (const V* v = command ? command->get_if<V>() : nullptr) return *v;
    fail("the row " + std::string(row.name) + " gives no such command", where);
}

// The same for a live subcommand: the row's command is Live holding a V.
template <class V>
const V& expected_live_as(const CommandLine& row, std::source_location where = std::source_location::current()) {
    if (const V* v = expected_as<zorv::Commands::Live>(row, where).command.template get_if<V>()) return *v;
    fail("the row " + std::string(row.name) + " gives no such live command", where);
}

// The rejection a row says its line meets.
const Rejected& expected_rejection(const CommandLine& row,
                                   std::source_location where = std::source_location::current());

// An expected optional text that is present.
inline std::optional<std::string> some(std::string_view text) { return std::string(text); }
inline std::optional<std::uint64_t> some(std::uint64_t value) { return value; }

}  // namespace suite
