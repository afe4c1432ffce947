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

// The 29 top-level commands, in the order they are defined, converted and listed in help.
struct Names {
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

    using Set = cmdline::RecordSet<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession, GsdSetup, Reboot,
                                   Signoff, Stash, Reply, SessionResume, PluginSessionStart, Live, NewAlarm,
                                   VersionRemind, HookSubagentStart, HookSubagentStop, ListWorking, PsycheWrapper,
                                   SpineWrapper, TouchWrapper, HookCheck, HookIdle, HookPrompt, Doctor, EchoCommune>;
};

}  // namespace zorv::commands

namespace zorv {

using Commands = CommandSet<commands::Names>;

}  // namespace zorv
