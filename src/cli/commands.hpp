// The 29 top-level commands of the grammar, in the order they are defined,
// converted and listed in help.
#pragma once

#include <expected>
#include <string>
#include <tuple>
#include <variant>

#include "cli/live.hpp"
#include "cli/messaging.hpp"
#include "cli/record.hpp"
#include "cli/session.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/parse/matches.hpp"

namespace zorv::commands {

struct Live {
    static constexpr CommandInfo info{"Live", "live", "Live agent subcommands"};
    LiveCommands command;
    static constexpr auto fields() { return std::tuple{nested(&Live::command, "command")}; }
    bool operator==(const Live&) const = default;
};

}  // namespace zorv::commands

namespace zorv {

struct Commands {
    using Setup = commands::Setup;
    using Poll = commands::Poll;
    using Send = commands::Send;
    using Ring = commands::Ring;
    using List = commands::List;
    using Whoami = commands::Whoami;
    using Stop = commands::Stop;
    using CleanupSession = commands::CleanupSession;
    using GsdSetup = commands::GsdSetup;
    using Reboot = commands::Reboot;
    using Signoff = commands::Signoff;
    using Stash = commands::Stash;
    using Reply = commands::Reply;
    using SessionResume = commands::SessionResume;
    using PluginSessionStart = commands::PluginSessionStart;
    using Live = commands::Live;
    using NewAlarm = commands::NewAlarm;
    using VersionRemind = commands::VersionRemind;
    using HookSubagentStart = commands::HookSubagentStart;
    using HookSubagentStop = commands::HookSubagentStop;
    using ListWorking = commands::ListWorking;
    using PsycheWrapper = commands::PsycheWrapper;
    using SpineWrapper = commands::SpineWrapper;
    using TouchWrapper = commands::TouchWrapper;
    using HookCheck = commands::HookCheck;
    using HookIdle = commands::HookIdle;
    using HookPrompt = commands::HookPrompt;
    using Doctor = commands::Doctor;
    using EchoCommune = commands::EchoCommune;

    using Set = cmdline::RecordSet<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession, GsdSetup, Reboot, Signoff, Stash,
                     Reply, SessionResume, PluginSessionStart, Live, NewAlarm, VersionRemind, HookSubagentStart,
                     HookSubagentStop, ListWorking, PsycheWrapper, SpineWrapper, TouchWrapper, HookCheck, HookIdle,
                     HookPrompt, Doctor, EchoCommune>;
    using Variant = Set::Variant;
    Variant value;

    // Appends the 29 top-level commands to `root`, in table order.
    static cmdline::Command& define_subcommands(cmdline::Command& root);
    // Converts the root results: their chosen subcommand becomes a variant.
    static std::expected<Commands, ParseError> from_matches(const cmdline::Matches& root_matches);
    // True when `name` is one of the 29 command names (exact, byte-wise).
    static bool is_command_name(std::string_view name);
    void render(std::string& sink) const;

    template <class T>
    bool is() const { return std::holds_alternative<T>(value); }
    template <class T>
    const T* get_if() const { return std::get_if<T>(&value); }

    friend bool operator==(const Commands&, const Commands&) = default;
};

inline void render_value(const Commands& value, std::string& out) { value.render(out); }

}  // namespace zorv
