// SPDX-License-Identifier: MIT
// The values of the arguments a case names ("id=value ..."): each id of
// `wanted` with its value as `show` writes it, "?" for an id the results lack.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "cmdline/parse.hpp"

namespace test_support {

template <class Show>
std::string named_values(const cmdline::Matches& results, std::string_view wanted, Show show) {
    std::string out;
    while (!wanted.empty()) {
        const std::string_view item = wanted.substr(0, wanted.find(' '));
        wanted.remove_prefix(std::min(wanted.size(), item.size() + 1));
        const std::string_view id = item.substr(0, item.find('='));
        const cmdline::MatchedValue* v = results.find(id);
        if (!out.empty()) out += ' ';
        out.append(id).append("=").append(v ? show(*v) : "?");
    }
    return out;
}

}  // namespace test_support
