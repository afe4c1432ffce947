// SPDX-License-Identifier: MIT
// A type's own `json` returns the one value to write for it: one of another
// form does not compile where the record is written as JSON. CASE 0
// compiles; each other CASE must fail with the message the test looks for.
#include "cmdline/cmdline.hpp"

struct Level {
    int value = 0;
};

template <>
struct cmdline::value_traits<Level> {
    static constexpr std::string_view expected = "a level";
    static cmdline::expected<Level, std::string> parse(std::string_view) { return Level{}; }
    static std::string text(const Level& l) { return std::to_string(l.value); }
#if CASE == 1
    static void json(const Level&) {}  // writes nothing
#elif CASE == 2
    static Level json(const Level& l) { return l; }  // would write itself for ever
#elif CASE == 3
    static void json(std::string& out, const Level& l) { out += std::to_string(l.value); }  // a writer, unchecked
#else
    static cmdline::JsonObject json(const Level& l) { return cmdline::JsonObject().member("level", l.value); }
#endif
};

struct Tool {
    static constexpr cmdline::CommandInfo info{"tool", "A tool"};
    std::optional<Level> level;
    static constexpr auto fields() { return std::tuple{cmdline::field(&Tool::level, cmdline::option<"level">())}; }
};

int main() { return static_cast<int>(cmdline::to_json(Tool{}).size() == 0); }
