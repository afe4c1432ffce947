/*
 * Finds the candidate nearest to a stored word: `consider` sets a cutoff from the longer length,
 * has `edit_distance` fill its table row by row, and keeps a strictly closer result. On a tie the
 * earlier candidate therefore stays, so call order matters.
 */
#include "cmdline/suggest.hpp"

#include <algorithm>
#include <array>

namespace cmdline {

std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t diff = n > m ? n - m : m - n;
    // The length checks also keep every index `j` inside the fixed rows.
    if (diff > limit || n > Suggester::max_length || m > Suggester::max_length) return limit + 1;
    // Three rolling rows: two back for the adjacent-swap case.
    std::array<std::size_t, Suggester::max_length + 1> prev2{}, prev{}, cur{};
    for (std::size_t j = 0; j <= m; ++j) prev[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        std::size_t row_min = cur[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, prev2[j - 2] + 1);
            cur[j] = d;
            row_min = std::min(row_min, d);
        }
        // Stopping is sound even for swaps: this row already holds at most `prev[j] + 1` in column
        // `j + 1`, which is what a swap in the next row would cost.
        if (row_min > limit) return limit + 1;
        prev2 = prev;
        prev = cur;
    }
    return prev[m];
}

void Suggester::consider(std::string_view candidate) {
    if (candidate.empty() || word_.empty()) return;
    // A third of the longer word, at least one and at most three edits.
    const std::size_t longer = std::max(word_.size(), candidate.size());
    // Four letters allow 4 / 3 = 1 edit, so "hepl" still matches "help" by one swap.
    const std::size_t limit = std::clamp<std::size_t>(longer / 3, 1, 3);
    const std::size_t d = edit_distance(word_, candidate, limit);
    if (d <= limit && d < best_distance_) {
        best_distance_ = d;
        best_ = candidate;
    }
}

}  // namespace cmdline
