// SPDX-License-Identifier: MIT
// A shared library built on the libraries: linked from static archives, they
// must hold position-independent code.
#include "cli/root.hpp"

bool consumer_plugin_parses(std::span<const std::string_view> words) {
    return zorv::Cli::parse_args(words).has_value();
}
