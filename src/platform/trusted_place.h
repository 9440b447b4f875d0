#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ormelin::platform {

// Whom a place must belong to, and where its check begins.
struct TrustedPlaceRules {
    // The owners a file and every folder on the way to it may have: root and the user who
    // runs the program.
    std::vector<uid_t> owners = {0, ::getuid()};
    // This folder and those above it are taken as they are. Tests move it from / to a folder
    // of their own, since their scratch folders may lie below one that everyone may write.
    std::filesystem::path checkedBelow = "/";
};

// A file that is to run with administrator rights, and whether anyone but root and the user
// could change it. The path is resolved from / one name at a time, without trusting a
// symbolic link: the folder that holds a link is checked before the link is read, and the
// link's target is checked as any other path. The file must be a regular file, and it and
// every folder on the way must belong to one of the rules' owners, and neither a group nor
// other users may write them: a folder that everyone may write is no safe place even with
// its sticky bit (as /tmp has), since anyone may create a name in it. Once every step belongs
// to the user or root alone, nobody else can swap any of it, so the resolved path may be run.
struct TrustedPlace {
    // The file with every link resolved (what to run once it is trusted), or the path as
    // given when it could not be resolved.
    std::filesystem::path path;
    // Empty when no one else can change the file; otherwise what lets them, as the end of a
    // sentence: "everyone may write in the folder “/tmp”", "it belongs to another user (user
    // id 1001)".
    std::string problem = {};

    bool trusted() const { return problem.empty(); }

    // Checks `file`, an absolute path, by `rules`.
    static TrustedPlace of(const std::filesystem::path& file, const TrustedPlaceRules& rules = {});
};

}  // namespace ormelin::platform
