// SPDX-License-Identifier: MIT
// "Did you mean" suggestions for unknown names.
#pragma once

#include <cstddef>
#include <string_view>

namespace cmdline {

// Keeps the candidate closest to `word` by optimal-string-alignment distance
// (edits and adjacent swaps), among those close enough to be a plausible typo.
// Work is bounded: words longer than `max_length` are never compared, so a
// huge word costs nothing.
class Suggester {
public:
    static constexpr std::size_t max_length = 64;

    explicit Suggester(std::string_view word) : word_(word) {}
    void consider(std::string_view candidate);
    std::string_view best() const { return best_; }

private:
    std::string_view word_;
    std::string_view best_;
    std::size_t best_distance_ = static_cast<std::size_t>(-1);
};

// Optimal-string-alignment distance, or a value above `limit` when the
// distance exceeds it.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace cmdline
