// SPDX-License-Identifier: MIT
#include "cmdline/definition/table.hpp"

#include "cmdline/expected.hpp"
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "cmdline/definition/resolve.hpp"

namespace cmdline {
namespace {

// Where each part goes in the one block: offsets, each aligned for its type.
class Layout {
public:
    // Reserves room for count elements and returns their offset from the block's start. Nothing is
    // allocated yet, so every part must be placed before total() is read.
    template <class T>
    std::size_t place(std::size_t count) {
        // Rounds up to the next multiple of the alignment: at 13 with an alignment of 8, (13 + 7)
        // / 8 * 8 gives 16.
        total_ = (total_ + alignof(T) - 1) / alignof(T) * alignof(T);
        const std::size_t at = total_;
        total_ += count * sizeof(T);
        return at;
    }
    std::size_t total() const { return total_; }

private:
    std::size_t total_ = 0;
};

template <class T>
std::span<T> make_part(std::byte* block, std::size_t at, std::size_t count) {
    T* first = reinterpret_cast<T*>(block + at);
    // Starts the elements' lifetimes in raw storage and applies their default member values, so
    // that an index field such as an exclusion's other begins as no_index and plain integers begin
    // as zero.
    std::uninitialized_value_construct_n(first, count);
    return {std::launder(first), count};
}

}  // namespace

Table::Table(const Command& root) : Table(root, walk_detail::measure(root)) {}

// Lays out all the parts, allocates once, constructs the elements, then lets the walk fill them.
// The sizes must have been measured from this same root, since each span handed to the walk has
// exactly the measured length.
Table::Table(const Command& root, const TableSizes& n) {
    Layout layout;
    const std::size_t commands = layout.place<CommandRow>(n.commands);
    const std::size_t rows = layout.place<ArgRow>(n.rows);
    const std::size_t exclusions = layout.place<Exclusion>(n.exclusions);
    const std::size_t groups = layout.place<GroupRow>(n.groups);
    const std::size_t members = layout.place<std::uint32_t>(n.members);
    const std::size_t names = layout.place<SubcommandName>(n.names);
    const std::size_t name_order = layout.place<std::uint32_t>(n.names);
    const std::size_t longs = layout.place<LongName>(n.longs);
    const std::size_t shorts = layout.place<std::uint32_t>(n.shorts);
    const std::size_t positionals = layout.place<std::uint32_t>(n.positionals);
    // One key for each entry of longs, and below one for each entry of name_order, so each pair
    // shares a count and a position found among the keys also indexes its partner.
    const std::size_t long_keys = layout.place<std::uint64_t>(n.longs);
    const std::size_t name_keys = layout.place<std::uint64_t>(n.names);
    const std::size_t relations = layout.place<RelationRow>(n.relations);
    const std::size_t terms = layout.place<RelationTerm>(n.terms);
    const std::size_t chars = layout.place<char>(n.chars);
    // Offsets are aligned only relative to the block's start, so the block itself must meet the
    // strictest alignment; a byte array from plain new guarantees no more than this default.
    static_assert(alignof(CommandRow) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  alignof(ArgRow) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  alignof(SubcommandName) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // The bytes stay uninitialised because make_part constructs every element. They are released
    // as plain bytes, without running element destructors, so a row type must not own resources.
    block_ = std::make_unique_for_overwrite<std::byte[]>(layout.total());
    std::byte* b = block_.get();
    const TableParts<false> parts{
        .commands = make_part<CommandRow>(b, commands, n.commands),
        .rows = make_part<ArgRow>(b, rows, n.rows),
        .exclusions = make_part<Exclusion>(b, exclusions, n.exclusions),
        .groups = make_part<GroupRow>(b, groups, n.groups),
        .members = make_part<std::uint32_t>(b, members, n.members),
        .names = make_part<SubcommandName>(b, names, n.names),
        .name_order = make_part<std::uint32_t>(b, name_order, n.names),
        .longs = make_part<LongName>(b, longs, n.longs),
        .shorts = make_part<std::uint32_t>(b, shorts, n.shorts),
        .positionals = make_part<std::uint32_t>(b, positionals, n.positionals),
        .chars = make_part<char>(b, chars, n.chars),
        .long_keys = make_part<std::uint64_t>(b, long_keys, n.longs),
        .name_keys = make_part<std::uint64_t>(b, name_keys, n.names),
        .relations = make_part<RelationRow>(b, relations, n.relations),
        .terms = make_part<RelationTerm>(b, terms, n.terms),
    };
    walk_detail::fill(root, parts);
    // The view points into the heap block, not into this object, so moving the table leaves the
    // moved view's spans valid.
    view_ = TableView(parts.as_const());
}

namespace walk_detail {

// The friend that Table names: it lets resolve_table pass sizes it already has to the private
// constructor instead of measuring the definition again.
struct TableMaker {
    static Table make(const Command& root, const TableSizes& sizes) { return Table(root, sizes); }
};

}  // namespace walk_detail

cmdline::expected<Table, std::vector<Defect>> resolve_table(const Command& root) {
    std::vector<Defect> defects;
    // One pass yields both sizes and defects; with any defect the sizes go unused and no block is
    // allocated.
    const TableSizes sizes = walk_detail::measure_and_collect(root, defects);
    if (!defects.empty()) return cmdline::unexpected(std::move(defects));
    return walk_detail::TableMaker::make(root, sizes);
}

}  // namespace cmdline
