// SPDX-License-Identifier: MIT
// Record fields whose member cannot hold their argument: each case, chosen
// with -DCASE=n, must fail to compile with the message its test expects.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cmdline/record/record.hpp"

struct Bad {
    static constexpr cmdline::CommandInfo info{"bad", "A member that does not fit"};
#if CASE == 1
    std::string member;
    static constexpr auto arg() { return cmdline::flag<"member">(); }
#elif CASE == 2
    std::int64_t member = 0;  // an unsigned one counts the flag; a signed one has no meaning for it
    static constexpr auto arg() { return cmdline::flag<"member">(); }
#elif CASE == 3
    std::vector<std::string> member;
    static constexpr auto arg() { return cmdline::flag<"member">(); }
#elif CASE == 4
    bool member = false;
    static constexpr auto arg() { return cmdline::option<"member">(); }
#elif CASE == 5
    std::optional<std::uint32_t> member;
    static constexpr auto arg() { return cmdline::option<"member">().default_text("5"); }
#elif CASE == 6
    std::uint32_t member = 3;
    static constexpr auto arg() { return cmdline::option<"member">().default_text("4"); }
#elif CASE == 7
    std::uint32_t member = 3;
    static constexpr auto arg() { return cmdline::option<"member">().default_text("x"); }
#elif CASE == 8
    // A text of the path kind: the record stays constant, so it is checked. Longer
    // than a short string's buffer, which libstdc++ 12 cannot fill at compile
    // time under clang: there too the record is built and the text checked.
    std::string member = "/var/backups/daily";
    static constexpr auto arg() {
        return cmdline::option<"member">().value_kind(cmdline::kinds::path).default_text("/tmp");
    }
#elif CASE == 9
    std::uint32_t member = 0;  // a zero is a default like any other
    static constexpr auto arg() { return cmdline::option<"member">().default_text("5"); }
#elif CASE == 10
    double member = 0.5;
    static constexpr auto arg() { return cmdline::option<"member">().default_text("0.25"); }
#elif CASE == 11
    double member = 0.1;  // the next double up: read exactly, not within a tolerance
    static constexpr auto arg() { return cmdline::option<"member">().default_text("0.10000000000000002"); }
#elif CASE == 12
    bool member = true;
    static constexpr auto arg() { return cmdline::flag<"member">(); }
#elif CASE == 13
    std::uint8_t member = 1;  // a counted flag
    static constexpr auto arg() { return cmdline::flag<"member">(); }
#elif CASE == 14
    std::optional<std::uint32_t> member = 5;
    static constexpr auto arg() { return cmdline::option<"member">(); }
#elif CASE == 15
    std::vector<std::uint32_t> member{1, 2};
    static constexpr auto arg() { return cmdline::option<"member">(); }
#elif CASE == 16
    double member = std::numeric_limits<double>::infinity();
    static constexpr auto arg() { return cmdline::option<"member">(); }
#else
    std::optional<std::uint32_t> member;  // fits: the control case
    static constexpr auto arg() { return cmdline::option<"member">(); }
#endif
    static constexpr auto fields() { return std::tuple{cmdline::field(&Bad::member, arg())}; }
};

inline constexpr cmdline::Command command = cmdline::make_command<Bad>();

int main() { return static_cast<int>(command.args().size()) - 1; }
