#include <gtest/gtest.h>

#include "cmdline/parser.hpp"

namespace {
constexpr cmdline::Arg poll_args[] = {
    cmdline::Arg::positional("id").required(),
    cmdline::Arg::positional("mode").default_text("listen"),
    cmdline::Arg::option("timeout").long_name("timeout").value_type(cmdline::ValueType::u64).default_text("500"),
};
TEST(Smoke, Parses) {
    cmdline::Command root = cmdline::Command("prog").version("1.0").subcommand(cmdline::Command("poll").args(poll_args));
    std::string_view argv[] = {"prog", "poll", "x", "--timeout=5"};
    auto m = cmdline::parse(root, argv);
    ASSERT_TRUE(m) << m.error().message;
    EXPECT_EQ(m->subcommand()->matches->u64("timeout").value(), 5u);
}
}
