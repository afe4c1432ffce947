// SPDX-License-Identifier: MIT
// How parse_fuzz turns its input bytes into an argument vector: words ended
// by NUL (the last NUL may be left out), "zorv" in front. Shared with the
// regression tests that replay the fuzzer's findings.
#pragma once

#include <string_view>
#include <vector>

namespace fuzz {

inline std::vector<std::string_view> split_words(std::string_view input) {
    std::vector<std::string_view> words{"zorv"};
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t nul = input.find('\0', start);
        if (nul == std::string_view::npos) nul = input.size();
        words.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    return words;
}

}  // namespace fuzz
