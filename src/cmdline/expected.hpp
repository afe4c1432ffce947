// The result type of the whole engine: a value or an error, spelled once.
// In C++23 it is the standard's std::expected; a C++20 build takes
// tl::expected (Debian: libexpected-dev), which has the same interface for
// what the engine uses (has_value, value, error, operator*, unexpected).
#pragma once

#if __has_include(<expected>) && __cplusplus > 202002L
#include <expected>
#endif

#if defined(__cpp_lib_expected) && __cpp_lib_expected >= 202202L
namespace cmdline {
using std::expected;
using std::unexpected;
}  // namespace cmdline
#else
#include <tl/expected.hpp>
namespace cmdline {
using tl::expected;
using tl::unexpected;
}  // namespace cmdline
#endif
