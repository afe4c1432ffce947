// SPDX-License-Identifier: MIT
#include "cmdline/text/suggest.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace cmdline {

std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t diff = n > m ? n - m : m - n;
    if (diff > limit || n > Suggester::max_length || m > Suggester::max_length) return limit + 1;
    const std::size_t band = std::min(limit, Suggester::max_length);
    // Only cells within `limit` of the diagonal can lead to a distance within
    // the limit, so each row is computed over that band alone; a cell just
    // outside it reads as "too far". Three rolling rows, rotated rather than
    // copied: two back for the adjacent-swap case. A byte holds any distance.
    using Cell = std::uint8_t;
    static_assert(Suggester::max_length + 2 < 256);
    const Cell too_far = static_cast<Cell>(band + 1);
    std::array<std::array<Cell, Suggester::max_length + 2>, 3> rows;
    Cell* prev2 = rows[0].data();
    Cell* prev = rows[1].data();
    Cell* cur = rows[2].data();
    for (std::size_t j = 0; j <= std::min(m, band); ++j) prev[j] = static_cast<Cell>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t lo = i > band ? i - band : 1;
        const std::size_t hi = std::min(m, i + band);
        cur[lo - 1] = lo == 1 ? static_cast<Cell>(i) : too_far;
        if (hi == i + band) prev[hi] = too_far;  // beyond the previous row's band
        Cell row_min = cur[lo - 1];
        for (std::size_t j = lo; j <= hi; ++j) {
            const Cell cost = a[i - 1] == b[j - 1] ? 0 : 1;
            Cell d = std::min({static_cast<Cell>(prev[j] + 1), static_cast<Cell>(cur[j - 1] + 1),
                               static_cast<Cell>(prev[j - 1] + cost)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, static_cast<Cell>(prev2[j - 2] + 1));
            cur[j] = std::min(d, too_far);
            row_min = std::min(row_min, cur[j]);
        }
        if (row_min > band) return limit + 1;
        Cell* const oldest = prev2;
        prev2 = prev;
        prev = cur;
        cur = oldest;
    }
    return prev[m];
}

void Suggester::consider(std::string_view candidate) {
    if (candidate.empty() || word_.empty()) return;
    // A third of the longer word, at least one and at most three edits.
    const std::size_t longer = std::max(word_.size(), candidate.size());
    const std::size_t limit = std::clamp<std::size_t>(longer / 3, 1, 3);
    const std::size_t d = edit_distance(word_, candidate, limit);
    if (d > limit || d > best_distance_) return;
    if (d < best_distance_) {
        best_distance_ = d;
        closest_.clear();
    }
    if (std::find(closest_.begin(), closest_.end(), candidate) == closest_.end()) closest_.push_back(candidate);
}

}  // namespace cmdline
