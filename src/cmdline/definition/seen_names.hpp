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
    constexpr std::uint32_t meet(std::string_view name) {
        std::uint64_t hash = 0xCBF29CE484222325ULL;  // FNV-1a: every character counts, as names share prefixes
        for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        return meet(hash, name);
    }
    // A short name, told apart by its hash alone (the character itself).
    constexpr std::uint32_t meet(char short_name) {
        return meet(static_cast<unsigned char>(short_name), std::string_view());
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::string_view name;
        std::uint32_t count = 0;
        std::uint32_t generation = 0;  // empty unless the table's
    };

    constexpr std::uint32_t meet(std::uint64_t hash, std::string_view name) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> shift_);
        while (true) {
            Slot& slot = slots_[i];
            if (slot.generation != generation_) {
                slot = {hash, name, 1, generation_};
                return 0;
            }
            if (slot.hash == hash && slot.name == name) return slot.count++;
            i = (i + 1) & mask;
        }
    }

    std::vector<Slot> slots_;
    unsigned shift_ = 64;
    std::uint32_t generation_ = 0;
};

}  // namespace cmdline::walk_detail
