// SPDX-License-Identifier: MIT
// The definition check: every defect of a command tree, not just the first.
// The check is the resolving walk (walk.hpp) with the table left unbuilt: a
// definition is judged where its rows are made, by the same code.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cmdline/definition/command.hpp"
#include "cmdline/definition/defect.hpp"
#include "cmdline/definition/walk.hpp"

namespace cmdline {

// Every defect of `root` and its subcommands, in definition order.
std::vector<Defect> check_definition(const Command& root);

// How many defects `root` has. Usable in a constant expression.
constexpr std::size_t count_defects(const Command& root);

// The soundness check of a constant definition, refused while the call is
// compiled, so that the compiler's first error names the defect and spells
// its subject out:
//   static_assert(cmdline::is_sound<my_root>());
//   // error: ... incomplete type 'cmdline::defect_in<cmdline::DefectKind::duplicate_long_name, 'a', 'l', 'l'>'
// resolve<Root>() (table.hpp), and so cmdline::tool<Root>() and every
// record's table, ask it too and share its walk: a tool seldom writes it.
template <const Command& Root>
constexpr bool is_sound();

namespace check_detail {

// The counting pass of a constant definition, judged: evaluated once however
// many of is_sound<Root>() and resolve<Root>() ask for it.
template <const Command& Root>
inline constexpr walk_detail::Measured measured = walk_detail::measure_and_judge(Root);

// Enough of a subject to recognise it in a message.
inline constexpr std::size_t subject_shown = 64;

template <const Command& Root, std::size_t... I>
constexpr bool refuse(std::index_sequence<I...>) {
    constexpr walk_detail::FirstDefect first = measured<Root>.first;
    return sizeof(defect_in<first.kind, first.subject[I]...>) == 0;
}

}  // namespace check_detail

constexpr std::size_t count_defects(const Command& root) {
    std::size_t count = 0;
    auto report = [&](DefectKind, const walk_detail::Where&, std::string_view, char) { ++count; };
    walk_detail::Walk(root, {}, report).run();
    return count;
}

template <const Command& Root>
constexpr bool is_sound() {
    constexpr walk_detail::FirstDefect first = check_detail::measured<Root>.first;
    if constexpr (first.found) {
        constexpr std::size_t shown = std::min(first.subject.size(), check_detail::subject_shown);
        return check_detail::refuse<Root>(std::make_index_sequence<shown>());
    } else {
        return true;
    }
}

}  // namespace cmdline
