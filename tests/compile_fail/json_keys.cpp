// SPDX-License-Identifier: MIT
// A record whose flat JSON object would repeat a key does not compile where it
// is written as JSON. CASE 0 compiles; each other CASE must fail with the
// message the test looks for.
#include "cmdline/cmdline.hpp"

using cmdline::field, cmdline::flag, cmdline::option;

struct Show {
    static constexpr cmdline::CommandInfo info{"show", "Show a thing"};
#if CASE == 1
    bool verbose = false;  // the parent's field of the same id
    static constexpr auto fields() { return std::tuple{field(&Show::verbose, flag<"verbose">())}; }
#elif CASE == 2
    std::optional<std::string> command;  // named like the nested field above it
    static constexpr auto fields() { return std::tuple{field(&Show::command, option<"command">())}; }
#else
    bool all = false;
    static constexpr auto fields() { return std::tuple{field(&Show::all, flag<"all">())}; }
#endif
};

struct Tool {
    static constexpr cmdline::CommandInfo info{"tool", "A tool"};
    bool verbose = false;
    cmdline::RecordSet<Show>::Variant command;
    static constexpr auto fields() {
        return std::tuple{field(&Tool::verbose, flag<"verbose">()), cmdline::nested(&Tool::command, "command")};
    }
};

int main() { return static_cast<int>(cmdline::to_json(Tool{}).size() == 0); }
