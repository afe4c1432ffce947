// SPDX-License-Identifier: MIT
// The 29 top-level commands of the grammar, in the order they are defined,
// converted and listed in help.
#pragma once

#include <tuple>

#include "cli/live.hpp"
#include "cli/messaging.hpp"
#include "cli/record.hpp"
#include "cli/session.hpp"

namespace zorv::commands {

struct Live {
    static constexpr CommandInfo info{"Live", "live", "Live agent subcommands"};
    LiveCommands command;
    static constexpr auto fields() { return std::tuple{nested(&Live::command, "command")}; }
    bool operator==(const Live&) const = default;
};

}  // namespace zorv::commands

namespace zorv {

// The 29 top-level commands, in the order they are defined, converted and
// listed in help; each by its variant name (Commands::Setup).
struct Commands
    : cmdline::RecordSet<
          commands::Setup, commands::Poll, commands::Send, commands::Ring, commands::List, commands::Whoami,
          commands::Stop, commands::CleanupSession, commands::GsdSetup, commands::Reboot, commands::Signoff,
          commands::Stash, commands::Reply, commands::SessionResume, commands::PluginSessionStart, commands::Live,
          commands::NewAlarm, commands::VersionRemind, commands::HookSubagentStart, commands::HookSubagentStop,
          commands::ListWorking, commands::PsycheWrapper, commands::SpineWrapper, commands::TouchWrapper,
          commands::HookCheck, commands::HookIdle, commands::HookPrompt, commands::Doctor, commands::EchoCommune> {
    using RecordSet::RecordSet;

    // Appends the one-line rendering of the chosen command to `sink`.
    void render(std::string& sink) const { render_chosen(variant(), sink); }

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
};

}  // namespace zorv
