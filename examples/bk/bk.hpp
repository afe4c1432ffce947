// SPDX-License-Identifier: MIT
// bk's commands as records: the whole definition of the example tool, kept
// apart from its main so that the record fuzzer reads the same definition.
#pragma once

#include "cmdline/cmdline.hpp"

// Describes a command line as plain structs that the parser fills in. Each struct pairs its
// members with a fields() tuple, which binds a member pointer to the argument that sets it, and
// the member initialisers serve as the defaults. The six command records are gathered in a
// RecordSet, which the outermost record holds as its nested command. The constant root is built
// from that outer record, so a new member needs an entry in fields(), and a new command needs a
// place in the set.
enum class Encryption { none, repokey, keyfile };
// The array is a template argument of enum_traits below, so it must be a constant with static
// storage. A new enumerator needs a row here to have a word on the command line.
inline constexpr cmdline::EnumName<Encryption> encryption_names[] = {
    {Encryption::none, "none"}, {Encryption::repokey, "repokey"}, {Encryption::keyfile, "keyfile"}};
template <>
struct cmdline::value_traits<Encryption> : cmdline::enum_traits<encryption_names> {};

using cmdline::field, cmdline::flag, cmdline::option, cmdline::positional;

// Neither argument is required: a bare `init` leaves repokey encryption and append_only false.
struct Init {
    static constexpr cmdline::CommandInfo info{"init", "Create a repository"};
    Encryption encryption = Encryption::repokey;
    bool append_only = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&Init::encryption, option<"encryption">().value_name("MODE").help("How the repository is encrypted")),
            field(&Init::append_only, flag<"append_only">().help("Refuse deleting archives"))};
    }
};

// Only path is required. An empty rate_limit means no limit was given, which stays distinct from
// 0, and priority is signed so that it can take negative numbers.
struct Backup {
    static constexpr cmdline::CommandInfo info{"backup", "Back up paths into a new archive"};
    std::vector<std::string> path, exclude;  // paths as strings of the path kind: any bytes, a constant record
    std::uint8_t compression = 3;
    bool dry_run = false, one_file_system = false;
    std::optional<double> rate_limit;
    std::int32_t priority = 0;
    static constexpr auto fields() {
        return std::tuple{
            field(&Backup::path,
                  positional<"path">().value_kind(cmdline::kinds::path).required().help("Paths to back up")),
            field(&Backup::exclude,
                  option<"exclude">().short_name('e').value_name("PATTERN").help("Leave out paths matching PATTERN")),
            field(&Backup::compression, option<"compression">()
                                            .short_name('c')
                                            .value_name("LEVEL")
                                            .env("BK_COMPRESSION")
                                            .help("Compression level")),
            field(&Backup::dry_run, flag<"dry_run">().help("Show what would be stored")),
            field(&Backup::one_file_system,
                  flag<"one_file_system">().short_name('x').help("Stay on the file system of each path")),
            field(&Backup::rate_limit, option<"rate_limit">().value_name("MIB_S").help("Upload limit in MiB/s")),
            field(&Backup::priority, option<"priority">().value_name("N").help("Scheduling priority"))};
    }
};

// The conflict refers to the argument's name, "short", not to the member, which is short_ because
// short is a keyword. Declaring it on json alone covers the pair.
struct List {
    static constexpr cmdline::CommandInfo info{"list", "List archives"};
    static constexpr cmdline::Alias aliases[] = {{"ls", true}};
    bool json = false, short_ = false;
    std::optional<std::uint32_t> last;
    static constexpr auto fields() {
        return std::tuple{field(&List::json, flag<"json">().conflicts_with("short").help("Output as JSON")),
                          field(&List::short_, flag<"short">().help("Names only")),
                          field(&List::last, option<"last">().value_name("N").help("Only the last N archives"))};
    }
};

// The strings in the group must match the names given to option<> in fields(). A bare `prune` is
// refused, while keep_daily alone is enough.
struct Prune {
    static constexpr cmdline::CommandInfo info{"prune", "Delete archives not kept by a rule"};
    static constexpr cmdline::ArgGroup groups[] = {
        cmdline::at_least_one<"keep_daily", "keep_weekly", "keep_monthly">("keep")};
    // Optional, so that a rule left out can be told from a count of 0.
    std::optional<std::uint32_t> keep_daily, keep_weekly, keep_monthly;
    static constexpr auto fields() {
        return std::tuple{
            field(&Prune::keep_daily, option<"keep_daily">().value_name("N").help("Daily archives to keep")),
            field(&Prune::keep_weekly, option<"keep_weekly">().value_name("N").help("Weekly archives to keep")),
            field(&Prune::keep_monthly, option<"keep_monthly">().value_name("N").help("Monthly archives to keep"))};
    }
};

// The order in fields() sets the order of the positionals: the first word is the archive, the rest
// are targets. As target is trailing, words after its first are taken as they stand: `restore
// monday docs -x` gives the targets "docs" and "-x", so strip_components has to come earlier.
struct Restore {
    static constexpr cmdline::CommandInfo info{"restore", "Restore an archive"};
    std::string archive;
    std::vector<std::string> target;
    std::uint32_t strip_components = 0;
    static constexpr auto fields() {
        return std::tuple{
            field(&Restore::archive, positional<"archive">().required().help("The archive")),
            field(&Restore::target,
                  positional<"target">().value_kind(cmdline::kinds::path).trailing().help("Paths to restore")),
            field(&Restore::strip_components,
                  option<"strip_components">().value_name("N").help("Leading path elements to drop"))};
    }
};

// Repeated segment options collect in the vector: 3 and then 5 gives {3, 5}. It stays empty when
// none is named.
struct Check {
    static constexpr cmdline::CommandInfo info{"check", "Check a repository"};
    std::vector<std::uint32_t> segment;
    bool verify_data = false;
    static constexpr auto fields() {
        return std::tuple{
            field(&Check::segment, option<"segment">().value_name("N").help("Check only segment N, repeatable")),
            field(&Check::verify_data, flag<"verify_data">().help("Read and verify all data"))};
    }
};

using Commands = cmdline::RecordSet<Init, Backup, List, Prune, Restore, Check>;

// Being an integer, not a bool, verbose counts its flag: `-vv` gives 2. As global arguments,
// verbose and repo may also follow the subcommand, and BK_REPO can supply the required repo when
// the option is absent.
struct Bk {
    static constexpr cmdline::CommandInfo info{"bk", "Back up directories into a repository"};
    std::uint32_t verbose = 0;
    std::string repo;
    Commands command;
    static constexpr auto fields() {
        return std::tuple{
            field(&Bk::verbose, flag<"verbose">().short_name('v').global().help("More output, repeatable")),
            field(&Bk::repo,
                  option<"repo">().required().short_name('r').global().env("BK_REPO").help("The repository")),
            cmdline::nested(&Bk::command, "command")};
    }
};

// Checked, and its table built, by the compiler where main asks for cmdline::tool<root>().
constexpr cmdline::Command root = cmdline::make_command<Bk>().version("0.3.0");
