#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/account_tables.h"

namespace ormelin::platform {

// Whom a place must belong to, and where its check begins.
struct TrustedPlaceRules {
    // The owners a file and every folder on the way to it may have: root and the user who
    // runs the program.
    std::vector<uid_t> owners = {0, ::getuid()};
    // This folder and those above it are taken as they are. Tests move it from / to a folder
    // of their own, since their scratch folders may lie below one that everyone may write.
    std::filesystem::path checkedBelow = "/";
    // Who belongs to which group: the system's accounts and groups, read when a group may
    // write somewhere on the way, unless tables are given here.
    std::optional<AccountTables> accounts = std::nullopt;
};

// A file that is to run with administrator rights, and whether anyone but root and the user
// could change it. The path is resolved from / one name at a time, without trusting a
// symbolic link: the folder that holds a link is checked before the link is read, and the
// link's target is checked as any other path. The file must be a regular file, and it and
// every folder on the way must belong to one of the rules' owners, and nobody else may write
// them: not everyone (a folder that everyone may write is no safe place even with its sticky
// bit, as /tmp has, since anyone may create a name in it), not a group that has a member
// besides the owners (a group of the owners' own, as the private group a user gets on many
// systems, is theirs), and no user or group that an access control list lets write ("system.
// posix_acl_access", its mask applied). Once every step belongs to the user or root alone,
// nobody else can swap any of it, so the resolved path may be run.
struct TrustedPlace {
    // The file with every link resolved (what to run once it is trusted), or the path as
    // given when it could not be resolved.
    std::filesystem::path path;
    // Empty when no one else can change the file; otherwise what lets them, as the end of a
    // sentence: "everyone may write in the folder “/tmp”", "it belongs to another user (user
    // id 1001)", "the members of the group staff (group id 50), bob among them, may write in
    // the folder “/home/u/.local”".
    std::string problem = {};
    // When every step that others may change is the user's own (of an owner but root), the
    // commands that take their rights away, each folder and file named: "chmod g-w “/home/u/
    // .local” “/home/u/.local/bin”; setfacl -x u:bob “/home/u/.local/libexec”". Empty when the
    // place is trusted, or when the user cannot set it right (another user's folder, one of
    // root's that others may write, a file that is not there).
    std::string remedy = {};

    bool trusted() const { return problem.empty(); }

    // Checks `file`, an absolute path, by `rules`.
    static TrustedPlace of(const std::filesystem::path& file, const TrustedPlaceRules& rules = {});
    // Checks `folder`, an absolute path, as `of` checks a file: a place whose folders on the
    // way no one but the owners can change.
    static TrustedPlace ofFolder(const std::filesystem::path& folder, const TrustedPlaceRules& rules = {});
};

}  // namespace ormelin::platform
