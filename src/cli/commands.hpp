// The 29 top-level commands of the grammar, in the order they are defined,
// converted and listed in help.
#pragma once

#include <tuple>
#include <variant>

#include "cli/live.hpp"
#include "cli/messaging.hpp"
#include "cli/record.hpp"
#include "cli/render.hpp"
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

using Commands = std::variant<commands::Setup, commands::Poll, commands::Send, commands::Ring, commands::List,
                              commands::Whoami, commands::Stop, commands::CleanupSession, commands::GsdSetup,
                              commands::Reboot, commands::Signoff, commands::Stash, commands::Reply,
                              commands::SessionResume, commands::PluginSessionStart, commands::Live,
                              commands::NewAlarm, commands::VersionRemind, commands::HookSubagentStart,
                              commands::HookSubagentStop, commands::ListWorking, commands::PsycheWrapper,
                              commands::SpineWrapper, commands::TouchWrapper, commands::HookCheck,
                              commands::HookIdle, commands::HookPrompt, commands::Doctor, commands::EchoCommune>;

}  // namespace zorv
