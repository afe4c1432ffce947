// SPDX-License-Identifier: MIT
// How often each name of a sequence was met before: the rules against a name
// given twice ask it for every name in definition order. Comparing each name
// with every one before it would cost the square of a command's names, which
// the compiler pays for a constant definition of hundreds of subcommands; a
// small open-addressed table costs about one lookup per name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cmdline::walk_detail {

// One table serves every command of a walk: start() forgets the names met
// before in O(1), by a new generation, and grows the table only for a
// command with more names than any before it.
class SeenNames {
public:
    // Forgets every name met, with room for `count` more.
    constexpr void start(std::size_t count) {
        ++generation_;
        if (2 * count <= slots_.size()) return;
        std::size_t size = 8;
        shift_ = 61;
        while (size < 2 * count) {
            size *= 2;
            --shift_;
        }
        slots_.assign(size, Slot{});
    }

    // How many times `name` was met before; this meeting is counted too.
    constexpr std::uint32_t meet(std::string_view name) { return find(fnv(fnv_basis, name), {}, name).own++; }
    // A short name, told apart by its hash alone (the character itself).
    constexpr std::uint32_t meet(char short_name) {
        return find(static_cast<unsigned char>(short_name), {}, {}).own++;
    }

    // A name typed after "--", met as `prefix` and `name` written together:
    // a long name has no prefix, a negation has its own ("no-"), so that a
    // long name "no-colour" and the negation of "colour" meet. What was met
    // before is told apart by how it was met.
    struct MetLongName {
        std::uint32_t own = 0;        // as a long name
        std::uint32_t negations = 0;  // as a negation
        std::string_view own_name;    // the first long name met so; empty when none
    };
    constexpr MetLongName meet_long(std::string_view prefix, std::string_view name) {
        Slot& slot = find(fnv(fnv(fnv_basis, prefix), name), prefix, name);
        const MetLongName before{slot.own, slot.negations, slot.own_name};
        if (!prefix.empty()) {
            ++slot.negations;
        } else if (slot.own++ == 0) {
            slot.own_name = name;
        }
        return before;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::string_view prefix;
        std::string_view name;
        std::uint32_t own = 0;
        std::uint32_t negations = 0;
        std::string_view own_name;
        std::uint32_t generation = 0;  // empty unless the table's
    };

    static constexpr std::uint64_t fnv_basis = 0xCBF29CE484222325ULL;
    // FNV-1a: every character counts, as names share prefixes.
    static constexpr std::uint64_t fnv(std::uint64_t hash, std::string_view text) {
        for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        return hash;
    }

    // True when `a_prefix` + `a` and `b_prefix` + `b` are the same text.
    static constexpr bool same_text(std::string_view a_prefix, std::string_view a, std::string_view b_prefix,
                                    std::string_view b) {
        if (a_prefix == b_prefix) return a == b;
        if (a_prefix.size() + a.size() != b_prefix.size() + b.size()) return false;
        const auto at = [](std::string_view prefix, std::string_view rest, std::size_t i) {
            return i < prefix.size() ? prefix[i] : rest[i - prefix.size()];
        };
        for (std::size_t i = 0; i < a_prefix.size() + a.size(); ++i) {
            if (at(a_prefix, a, i) != at(b_prefix, b, i)) return false;
        }
        return true;
    }

    // The slot of a name, new and empty when it was not met yet.
    constexpr Slot& find(std::uint64_t hash, std::string_view prefix, std::string_view name) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> shift_);
        while (true) {
            Slot& slot = slots_[i];
            if (slot.generation != generation_) {
                slot = Slot{hash, prefix, name, 0, 0, {}, generation_};
                return slot;
            }
            if (slot.hash == hash && same_text(slot.prefix, slot.name, prefix, name)) return slot;
            i = (i + 1) & mask;
        }
    }

    std::vector<Slot> slots_;
    unsigned shift_ = 64;
    std::uint32_t generation_ = 0;
};

}  // namespace cmdline::walk_detail
