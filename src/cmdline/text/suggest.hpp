// SPDX-License-Identifier: MIT
// "Did you mean" suggestions for unknown names.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace cmdline {

// Keeps the candidates closest to `word` by optimal-string-alignment distance
// (edits and adjacent swaps), among those close enough to be a plausible typo:
// the first met of them, and every other as close, in the order met.
// Work is bounded: words longer than `max_length` are never compared, so a
// huge word costs nothing.
class Suggester {
public:
    static constexpr std::size_t max_length = 64;

    explicit Suggester(std::string_view word) : word_(word) {}
    void consider(std::string_view candidate);
    std::string_view best() const { return closest_.empty() ? std::string_view() : closest_.front(); }
    // Every candidate as close as the best, the best first; a candidate met twice counts once.
    std::span<const std::string_view> closest() const { return closest_; }

private:
    std::string_view word_;
    std::vector<std::string_view> closest_;
    std::size_t best_distance_ = static_cast<std::size_t>(-1);
};

// Optimal-string-alignment distance, or a value above `limit` when the
// distance exceeds it.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace cmdline
