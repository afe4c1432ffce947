// SPDX-License-Identifier: MIT
// bk written with CLI11, as a peer to examples/bk: the same grammar and the
// same one-line JSON, so the two can be compared line for line. A benchmark
// only; nothing of the project depends on it.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// JSON string with bytes that are not UTF-8 replaced by U+FFFD.
std::string json_text(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. 0 marks a
        // byte that cannot start a sequence, such as a continuation byte.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            out += "\xEF\xBF\xBD";
            // Only one byte is given up, so reading resumes at the very next one: 0xC3 followed by
            // 'a' yields U+FFFD and then 'a'.
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out.append(s, i, len);
        }
        i += len;
    }
    return out + "\"";
}

std::string json(const std::vector<std::string>& v) {
    std::string out = "[";
    // The opening bracket alone has size 1, so a comma goes before every element but the first.
    for (const auto& s : v) out += (out.size() > 1 ? "," : "") + json_text(s);
    return out + "]";
}

// An absent value becomes null, which keeps it apart from a given 0. The stream writes 2.5 as 2.5,
// where std::to_string would write 2.500000. A std::uint8_t would come out as a character, so use
// this for wider numbers.
template <class T>
std::string json(const std::optional<T>& v) {
    if (!v) return "null";
    std::ostringstream o;
    o << *v;
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Back up directories into a repository", "bk"};
    app.set_version_flag("-V,--version", "bk 0.3.0");
    // Exactly one subcommand must be given; the if chain after the parse relies on it, its last
    // else standing for check.
    app.require_subcommand(1);
    // CLI11 keeps references to the bound variables and writes to them during the parse, so they
    // are locals of main, which outlive it. Their initial values are what is printed when an
    // option is not given.
    int verbose = 0;
    std::string repo;
    app.add_flag("-v,--verbose", verbose, "More output, repeatable");
    // A value in the environment variable satisfies required() too; one on the command line takes
    // precedence.
    app.add_option("-r,--repo", repo, "The repository")->required()->envname("BK_REPO");

    auto* init = app.add_subcommand("init", "Create a repository");
    std::string encryption = "repokey";
    bool append_only = false;
    init->add_option("--encryption", encryption, "How the repository is encrypted")
        ->check(CLI::IsMember({"none", "repokey", "keyfile"}))
        ->capture_default_str();
    init->add_flag("--append-only", append_only, "Refuse deleting archives");

    auto* backup = app.add_subcommand("backup", "Back up paths into a new archive");
    std::vector<std::string> paths, exclude;
    std::uint8_t compression = 3;
    bool dry_run = false, one_file_system = false;
    std::optional<double> rate_limit;
    std::int32_t priority = 0;
    backup->add_option("path", paths, "Paths to back up")->required();
    backup->add_option("-e,--exclude", exclude, "Leave out paths matching PATTERN");
    backup->add_option("-c,--compression", compression, "Compression level")->envname("BK_COMPRESSION")->capture_default_str();
    backup->add_flag("--dry-run", dry_run, "Show what would be stored");
    backup->add_flag("-x,--one-file-system", one_file_system, "Stay on the file system of each path");
    backup->add_option("--rate-limit", rate_limit, "Upload limit in MiB/s");
    backup->add_option("--priority", priority, "Scheduling priority")->capture_default_str();

    // The alias leads to the same object, so list->parsed() is true for both names and the output
    // says "list".
    auto* list = app.add_subcommand("list", "List archives")->alias("ls");
    // Not called json: a local of that name would hide the json functions called below.
    bool json_out = false, short_out = false;
    std::optional<std::uint32_t> last;
    auto* json_flag = list->add_flag("--json", json_out, "Output as JSON");
    list->add_flag("--short", short_out, "Names only")->excludes(json_flag);
    list->add_option("--last", last, "Only the last N archives");

    auto* prune = app.add_subcommand("prune", "Delete archives not kept by a rule");
    std::optional<std::uint32_t> daily, weekly, monthly;
    // At least one option of the group; a maximum of 0 means no upper limit.
    auto* keep = prune->add_option_group("keep", "At least one rule")->require_option(1, 0);
    keep->add_option("--keep-daily", daily, "Daily archives to keep");
    keep->add_option("--keep-weekly", weekly, "Weekly archives to keep");
    keep->add_option("--keep-monthly", monthly, "Monthly archives to keep");

    auto* restore = app.add_subcommand("restore", "Restore an archive");
    std::string archive;
    std::vector<std::string> targets;
    std::uint32_t strip = 0;
    // Positionals are filled in the order they are added: "restore a b c" gives archive a and
    // targets b and c.
    restore->add_option("archive", archive, "The archive")->required();
    restore->add_option("target", targets, "Paths to restore");
    restore->add_option("--strip-components", strip, "Leading path elements to drop")->capture_default_str();

    auto* check = app.add_subcommand("check", "Check a repository");
    std::vector<std::uint32_t> segments;
    bool verify_data = false;
    check->add_option("--segment", segments, "Check only segment N, repeatable");
    check->add_flag("--verify-data", verify_data, "Read and verify all data");

    // The macro returns from main on a parse error, and also for help and the version, so the code
    // below runs only after an accepted command line.
    CLI11_PARSE(app, argc, argv);

    std::string out = "{\"verbose\":" + std::to_string(verbose) + ",\"repo\":" + json_text(repo) + ",\"command\":";
    auto flag = [](bool b) { return b ? "true" : "false"; };
    if (init->parsed()) {
        out += "\"init\",\"encryption\":" + json_text(encryption) + ",\"append_only\":" + flag(append_only);
    } else if (backup->parsed()) {
        // std::to_string takes compression as an int, so it prints as the number 3 and not as a
        // character.
        out += "\"backup\",\"path\":" + json(paths) + ",\"exclude\":" + json(exclude) +
               ",\"compression\":" + std::to_string(compression) + ",\"dry_run\":" + flag(dry_run) +
               ",\"one_file_system\":" + flag(one_file_system) + ",\"rate_limit\":" + json(rate_limit) +
               ",\"priority\":" + std::to_string(priority);
    } else if (list->parsed()) {
        // The std::string is needed because two C strings cannot be joined with +.
        out += std::string("\"list\",\"json\":") + flag(json_out) + ",\"short\":" + flag(short_out) +
               ",\"last\":" + json(last);
    } else if (prune->parsed()) {
        out += "\"prune\",\"keep_daily\":" + json(daily) + ",\"keep_weekly\":" + json(weekly) +
               ",\"keep_monthly\":" + json(monthly);
    } else if (restore->parsed()) {
        out += "\"restore\",\"archive\":" + json_text(archive) + ",\"target\":" + json(targets) +
               ",\"strip_components\":" + std::to_string(strip);
    } else {
        // The json overloads take strings or an optional, so the numbers are joined here: segments
        // 1 and 2 give [1,2].
        std::string seg = "[";
        for (auto s : segments) seg += (seg.size() > 1 ? "," : "") + std::to_string(s);
        out += "\"check\",\"segment\":" + seg + "],\"verify_data\":" + flag(verify_data);
    }
    std::puts((out + "}").c_str());
    return 0;
}
