// Splitting a bash command line into the words the command would receive,
// with quotes removed and nothing expanded or run: completion has to know
// the words typed so far, and bash hands its completion function only the
// raw line (its own word list splits at '=' and ':' and keeps the quotes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// The words of `line`. A word still open at the end (an unclosed quote, or
// no blank after it) is the last one; a line ending in a blank ends with an
// empty word, the one about to be typed. "$(...)" and backquotes are kept
// as the literal text they are, blanks and all.
std::vector<std::string> split_bash_words(std::string_view line);

}  // namespace zorv
