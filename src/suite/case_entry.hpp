// SPDX-License-Identifier: MIT
// A registered case: constant data fixed at build time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace suite {

// How the runner judges a case that raises a failure.
struct ExpectedFailure {
    enum class Kind : std::uint8_t { none, any, containing };
    Kind kind = Kind::none;
    std::string_view text = {};  // for `containing`
};

using CaseFunction = void (*)();

struct CaseEntry {
    std::string_view name;
    bool ignore = false;
    std::optional<std::string_view> ignore_message = std::nullopt;
    ExpectedFailure expected_failure = {};
    std::string_view source_path = {};
    std::uint32_t start_line = 0;
    std::uint32_t start_col = 0;
    std::uint32_t end_line = 0;
    std::uint32_t end_col = 0;
    CaseFunction function = nullptr;
};

// A plain case: not ignored, expecting no failure. `line` and `col` (from 1)
// place the case's name in its source, where reports point.
constexpr CaseEntry plain_case(std::string_view name, CaseFunction function, std::string_view source_path,
                               std::uint32_t line, std::uint32_t col) {
    CaseEntry e;
    e.name = name;
    e.function = function;
    e.source_path = source_path;
    e.start_line = line;
    e.start_col = col;
    e.end_line = line;
    e.end_col = col + static_cast<std::uint32_t>(name.size());
    return e;
}

// True when the names ascend strictly in byte order (sorted and unique).
template <class Range>
constexpr bool names_ascend(const Range& entries) {
    for (std::size_t i = 1; i < std::size(entries); ++i) {
        if (!(entries[i - 1].name < entries[i].name)) return false;
    }
    return true;
}

}  // namespace suite
