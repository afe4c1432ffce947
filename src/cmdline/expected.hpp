// The result type of the whole engine: a value or an error, spelled once.
// In C++23 it is the standard's std::expected; a C++20 build takes
// tl::expected (Debian: libexpected-dev), which has the same interface for
// what the engine uses (has_value, value, error, operator*, unexpected).
// Two differences are the engine's to keep apart: tl::unexpected holds its
// error as value(), not error() (the engine never reads it back), and
// tl::expected 1.0 has no constexpr destructor, so one holding a
// std::string is no literal type: a parse returning one can be constexpr
// only in C++23 (CMDLINE_CONSTEXPR_EXPECTED), and what the engine must
// read at compile time (a record's defaults) reads without it.
#pragma once

#if __has_include(<expected>) && __cplusplus > 202002L
#include <expected>
#endif

#if defined(__cpp_lib_expected) && __cpp_lib_expected >= 202202L
namespace cmdline {
using std::expected;
using std::in_place;
using std::unexpected;
}  // namespace cmdline
#define CMDLINE_CONSTEXPR_EXPECTED constexpr
#else
#include <tl/expected.hpp>
namespace cmdline {
using tl::expected;
using tl::in_place;  // tl::expected is built in place with its own tag
using tl::unexpected;
}  // namespace cmdline
#define CMDLINE_CONSTEXPR_EXPECTED
#endif
