// SPDX-License-Identifier: MIT
// Defaults read from member initialisers, checked at compile time by each
// compiler the project is built with: integers, doubles and enumerations give
// their text without building a std::string, which some standard libraries
// cannot do in a constant expression (libstdc++ 12 under clang), and a
// default text beside them is checked against them the same way.
#include <cstdint>
#include <string_view>
#include <vector>

#include "cmdline/record/record.hpp"

enum class Mode { fast, careful, thorough };
inline constexpr cmdline::EnumName<Mode> mode_names[] = {
    {Mode::fast, "fast"}, {Mode::careful, "careful"}, {Mode::thorough, "thorough"}};
template <>
struct cmdline::value_traits<Mode> : cmdline::enum_traits<mode_names> {};

struct Job {
    static constexpr cmdline::CommandInfo info{"job", "A job"};
    std::vector<std::string> paths;  // a list of path-kind texts keeps the record constant
    std::uint8_t level = 255;
    std::int64_t offset = -9'223'372'036'854'775'807 - 1;
    std::int32_t nice = -5;
    std::uint32_t id = 0;  // a zero is a default like any other
    Mode mode = Mode::thorough;
    Mode first = Mode::fast;
    double ratio = 0.1;
    double scale = 2.5e-8;
    std::uint16_t port = 0;
    double weight = 0.5;
    std::uint32_t needed = 7;
    static constexpr auto fields() {
        return std::tuple{cmdline::field(&Job::paths, cmdline::positional<"paths">().value_kind(cmdline::kinds::path)),
                          cmdline::field(&Job::level, cmdline::option<"level">()),
                          cmdline::field(&Job::offset, cmdline::option<"offset">()),
                          cmdline::field(&Job::nice, cmdline::option<"nice">()),
                          cmdline::field(&Job::id, cmdline::option<"id">()),
                          cmdline::field(&Job::mode, cmdline::option<"mode">()),
                          cmdline::field(&Job::first, cmdline::option<"first">()),
                          cmdline::field(&Job::ratio, cmdline::option<"ratio">()),
                          cmdline::field(&Job::scale, cmdline::option<"scale">()),
                          cmdline::field(&Job::port, cmdline::option<"port">().default_text("0")),
                          cmdline::field(&Job::weight, cmdline::option<"weight">().default_text("5e-1")),
                          cmdline::field(&Job::needed, cmdline::option<"needed">().required())};
    }
};

constexpr const auto& args = cmdline::arg_table<Job>;
static_assert(args[1].default_text() == "255" && !args[1].is_required());
static_assert(args[2].default_text() == "-9223372036854775808");
static_assert(args[3].default_text() == "-5");
static_assert(args[4].default_text() == "0" && !args[4].is_required());
static_assert(args[5].default_text() == "thorough" && !args[5].is_required());
static_assert(args[6].default_text() == "fast");
static_assert(args[7].default_text() == "0.1" && args[8].default_text() == "2.5e-08");
static_assert(args[9].default_text() == "0" && args[10].default_text() == "5e-1");  // agreeing texts, as written
static_assert(!args[11].has_default() && args[11].is_required());
static_assert(&args[0].value_kind() == &cmdline::kinds::path);

int main() {}
