// SPDX-License-Identifier: MIT
// Unicode property queries for rendering text in diagnostics.
#pragma once

namespace zorv::unicode {

// True when a diagnostic must print the code point as \u{hex}: unprintable, Grapheme_Extend, or > U+10FFFF.
bool needs_escape(char32_t code_point) noexcept;

}  // namespace zorv::unicode
