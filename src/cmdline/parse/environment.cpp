// SPDX-License-Identifier: MIT
#include "cmdline/parse/environment.hpp"

#include <cstdlib>
#include <string>

namespace cmdline {

Environment Environment::process() {
    return Environment(nullptr, [](const void*, std::string_view name) -> std::optional<std::string_view> {
        // getenv needs a terminated string, which a view need not be, hence the copy. A variable
        // set to nothing yields an empty view, not nullopt.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string_view(value);
    });
}

}  // namespace cmdline
