// SPDX-License-Identifier: MIT
// Where a parse reads the environment variables options fall back to. The
// process environment by default; tests and embedders pass their own lookup,
// so no parse needs to touch the process's variables.
//
// A value found is viewed, not copied: it must outlive the parse results, as
// the argument vector must (the process environment does, unless changed).
#pragma once

#include <optional>
#include <string_view>

namespace cmdline {

class Environment {
public:
    using Lookup = std::optional<std::string_view> (*)(const void* context, std::string_view name);

    constexpr Environment(const void* context, Lookup lookup) : context_(context), lookup_(lookup) {}

    // getenv.
    static Environment process();
    // No variable is set.
    static constexpr Environment empty() {
        return Environment(nullptr, [](const void*, std::string_view) -> std::optional<std::string_view> {
            return std::nullopt;
        });
    }
    // Any map-like table with `find(name)` yielding pairs of texts, e.g.
    // std::map<std::string, std::string, std::less<>>; it must outlive the parse results.
    template <class Map>
    static Environment of(const Map& table) {
        return Environment(&table, [](const void* context, std::string_view name) -> std::optional<std::string_view> {
            const Map& m = *static_cast<const Map*>(context);
            const auto it = m.find(name);
            if (it == m.end()) return std::nullopt;
            return std::string_view(it->second);
        });
    }

    std::optional<std::string_view> get(std::string_view name) const { return lookup_(context_, name); }

private:
    const void* context_;
    Lookup lookup_;
};

}  // namespace cmdline
