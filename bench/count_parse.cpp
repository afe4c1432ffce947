// SPDX-License-Identifier: MIT
// Counting harness for one operation repeated a given number of times:
//
//   count_parse <name> <iterations>   run it, print allocations per call
//   count_parse --list                every name it knows, one per line
//
// <name> is a case name of the cli_parse registry, an extra vector below, or
// `build_command`. Heap allocations are counted by the replacement global
// operator new/delete of this binary, only while the calls run. Instruction
// counts come from running this binary under callgrind with two iteration
// counts and differencing, so that start-up and the single run that checks
// the outcome cancel out (see scripts/measure.sh).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <new>
#include <span>
#include <string_view>

#include "case_vectors.hpp"
#include "cli/root.hpp"

namespace {

// Plain globals: this binary is single-threaded, and the counters must not
// allocate or run constructors of their own.
bool counting = false;
std::uint64_t allocations = 0;
std::uint64_t deallocations = 0;
std::uint64_t bytes_allocated = 0;

void* allocate(std::size_t size) {
    if (counting) {
        ++allocations;
        bytes_allocated += size;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    if (counting) {
        ++allocations;
        bytes_allocated += size;
    }
    const std::size_t rounded = (size == 0 ? a : (size + a - 1) / a * a);
    return std::aligned_alloc(a, rounded);
}

void release(void* p) {
    if (!p) return;
    if (counting) ++deallocations;
    std::free(p);
}

}  // namespace

// ---- replacement allocation functions, every form -------------------------

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = allocate_aligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = allocate_aligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, align);
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace {

// Rejected command lines measured alongside the cases.
constexpr std::string_view conflict[] = {"zorv", "list", "--all", "--offline"};
constexpr std::string_view bad_value[] = {"zorv", "poll", "x", "--timeout", "abc"};
constexpr std::string_view suggestion[] = {"zorv", "sned"};

const bench::CaseVector extra_vectors[] = {
    {"error_conflict_list_all_offline", conflict, suite::Rejected{}},
    {"error_value_validation_poll_timeout", bad_value, suite::Rejected{}},
    {"error_suggestion_sned", suggestion, suite::Rejected{}},
};

constexpr std::string_view build_command_name = "build_command";

const bench::CaseVector* find_vector(std::string_view name) {
    for (const auto& c : bench::case_vectors) {
        if (c.name == name) return &c;
    }
    for (const auto& c : extra_vectors) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

template <class T>
void keep(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

// Kept out of line so that callgrind's per-function view shows the calls
// under one name.
[[gnu::noinline]] void run_parses(std::span<const std::string_view> argv, std::uint64_t iterations) {
    for (std::uint64_t i = 0; i < iterations; ++i) {
        auto result = zorv::Cli::parse_args(argv);
        keep(result);
    }
}

[[gnu::noinline]] void run_builds(std::uint64_t iterations) {
    for (std::uint64_t i = 0; i < iterations; ++i) {
        auto definition = zorv::Cli::build_command();
        keep(definition);
    }
}

int usage() {
    std::fputs("usage: count_parse <name> <iterations> | count_parse --list\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        for (const auto& c : bench::case_vectors) std::printf("%.*s\n", static_cast<int>(c.name.size()), c.name.data());
        for (const auto& c : extra_vectors) std::printf("%.*s\n", static_cast<int>(c.name.size()), c.name.data());
        std::printf("%.*s\n", static_cast<int>(build_command_name.size()), build_command_name.data());
        return 0;
    }
    if (argc != 3) return usage();
    const std::string_view name = argv[1];
    const std::string_view count_text = argv[2];
    std::uint64_t iterations = 0;
    const auto [end, ec] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), iterations);
    if (ec != std::errc() || end != count_text.data() + count_text.size() || iterations == 0) return usage();

    const bool is_build = name == build_command_name;
    const bench::CaseVector* vector = is_build ? nullptr : find_vector(name);
    if (!is_build && !vector) {
        std::fprintf(stderr, "count_parse: unknown name '%s'\n", argv[1]);
        return 2;
    }
    if (vector && vector->argv.empty()) {
        std::puts("no-parse");  // a case that calls no parse
        return 0;
    }

    counting = true;
    if (is_build) run_builds(iterations);
    else run_parses(vector->argv, iterations);
    counting = false;

    if (allocations != deallocations) {
        std::fprintf(stderr, "count_parse: %llu allocations but %llu deallocations\n",
                     static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(deallocations));
        return 1;
    }
    // allocations per call, bytes per call
    std::printf("%.2f %.1f\n", static_cast<double>(allocations) / static_cast<double>(iterations),
                static_cast<double>(bytes_allocated) / static_cast<double>(iterations));
    return 0;
}
