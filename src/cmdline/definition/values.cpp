/*
 * Answers whether text is valid UTF-8 by forwarding to utf8.hpp, which values.hpp itself need not
 * include.
 */
#include "cmdline/definition/values.hpp"
#include "cmdline/text/utf8.hpp"

namespace cmdline {

bool is_valid_utf8(std::string_view text) { return utf8::is_valid(text); }

}  // namespace cmdline
