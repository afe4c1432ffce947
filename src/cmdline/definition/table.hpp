// SPDX-License-Identifier: MIT
// The resolved table of a command tree (its rows and lookups: table_view.hpp),
// made by the one walk over the definition (walk.hpp), which judges the
// definition as it goes: a reader asks the table instead of deriving a rule
// again, and a defective definition is refused where it is resolved.
//
// A constant definition resolves at compile time, sized exactly:
//   inline constexpr cmdline::Command root = ...;
//   inline constexpr auto table = cmdline::resolve<root>();
// A definition built at run time resolves into one allocation:
//   const cmdline::Table table(root);
// or, judged, into its defects or its table (resolve.hpp):
//   const auto table = cmdline::resolve_table(root);
// Both answer through the same TableView.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "cmdline/definition/check.hpp"
#include "cmdline/definition/command.hpp"
#include "cmdline/definition/table_view.hpp"
#include "cmdline/definition/walk.hpp"

namespace cmdline {

// A table sized at compile time; see resolve<Root>().
template <TableSizes S>
class StaticTable {
public:
    constexpr TableView view() const { return TableView(parts_of(*this)); }
    constexpr operator TableView() const { return view(); }
    constexpr TableParts<false> parts() { return parts_of(*this); }

private:
    std::array<CommandRow, S.commands> commands_{};
    std::array<ArgRow, S.rows> rows_{};
    std::array<Exclusion, S.exclusions> exclusions_{};
    std::array<GroupRow, S.groups> groups_{};
    std::array<std::uint32_t, S.members> members_{};
    std::array<SubcommandName, S.names> names_{};
    std::array<std::uint32_t, S.names> name_order_{};
    std::array<LongName, S.longs> longs_{};
    std::array<std::uint64_t, S.longs> long_keys_{};
    std::array<std::uint64_t, S.names> name_keys_{};
    std::array<std::uint32_t, S.shorts> shorts_{};
    std::array<std::uint32_t, S.positionals> positionals_{};
    std::array<char, S.chars> chars_{};
    std::array<RelationRow, S.relations> relations_{};
    std::array<RelationTerm, S.terms> terms_{};

    // The parts, named, over this table's arrays (writable or not as the table is).
    template <class Self>
    static constexpr TableParts<std::is_const_v<Self>> parts_of(Self& t) {
        return {.commands = t.commands_,
                .rows = t.rows_,
                .exclusions = t.exclusions_,
                .groups = t.groups_,
                .members = t.members_,
                .names = t.names_,
                .name_order = t.name_order_,
                .longs = t.longs_,
                .shorts = t.shorts_,
                .positionals = t.positionals_,
                .chars = t.chars_,
                .long_keys = t.long_keys_,
                .name_keys = t.name_keys_,
                .relations = t.relations_,
                .terms = t.terms_};
    }
};

// The table of a constant definition, built by the compiler.
// A defective definition is refused here, the compiler's first error naming
// the defect and its subject (see is_sound<Root>()); the pass that judged
// it is the counting pass that sized the table.
template <const Command& Root>
constexpr auto resolve() {
    static_assert(is_sound<Root>());
    constexpr TableSizes sizes = check_detail::measured<Root>.sizes;
    StaticTable<sizes> table;
    walk_detail::fill(Root, table.parts());
    return table;
}

namespace walk_detail {
struct TableMaker;
}  // namespace walk_detail

// The table of a definition built at run time, in one allocation. The
// definition must outlive the table (its rows point into it). A defective
// definition still gives a table (a name defined twice finds the first, a
// group member naming no argument is left out); resolve_table refuses it.
class Table {
public:
    explicit Table(const Command& root);
    TableView view() const { return view_; }
    operator TableView() const { return view_; }

private:
    friend struct walk_detail::TableMaker;
    Table(const Command& root, const TableSizes& sizes);

    std::unique_ptr<std::byte[]> block_;
    TableView view_;
};

}  // namespace cmdline
