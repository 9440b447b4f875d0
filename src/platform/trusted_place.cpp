#include "platform/trusted_place.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/visible_text.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int maxLinks = 40;

// A user's or group's name as the system knows it, when it is a plain one; empty otherwise.
std::string plainName(const char* name)
{
    if (!name || !*name)
        return {};
    for (const char* c = name; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_'
              || *c == '-' || *c == '.'))
            return {};
    return name;
}

// The name the system gives a user or group id (getpwuid_r, getgrgid_r), when it is a plain
// one; empty otherwise.
template <class Entry, class Id>
std::string systemName(Id id, int (*lookup)(Id, Entry*, char*, std::size_t, Entry**), char* Entry::*name)
{
    Entry entry{};
    Entry* found = nullptr;
    char buffer[4096];
    if (lookup(id, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return {};
    return plainName(found->*name);
}

std::string userText(uid_t uid)
{
    const auto name = systemName(uid, ::getpwuid_r, &passwd::pw_name);
    const std::string id = "user id " + std::to_string(uid);
    return name.empty() ? "another user (" + id + ")" : "another user, " + name + " (" + id + ")";
}

std::string groupText(gid_t gid)
{
    const auto name = systemName(gid, ::getgrgid_r, &group::gr_name);
    const std::string id = "group id " + std::to_string(gid);
    return name.empty() ? "the members of its group (" + id + ")" : "the members of the group " + name + " (" + id + ")";
}

// The path without "." and empty names, and without a trailing "/".
std::vector<fs::path> namesOf(const fs::path& path)
{
    std::vector<fs::path> names;
    for (const auto& name : path.relative_path())
        if (!name.empty() && name != ".")
            names.push_back(name);
    return names;
}

// Whether `folder` (resolved) is `top` or one of the folders above it.
bool isAtOrAbove(const fs::path& folder, const std::vector<fs::path>& top)
{
    const auto names = namesOf(folder);
    return names.size() <= top.size() && std::equal(names.begin(), names.end(), top.begin());
}

// What lets someone other than the rules' owners change `path` (stat'ed as `st`): nothing
// when it is theirs alone.
std::optional<std::string> whoElseMayChange(const fs::path& path, const struct ::stat& st, bool isFile,
                                            const TrustedPlaceRules& rules)
{
    const std::string folder = "the folder " + quotedName(path);
    if (std::find(rules.owners.begin(), rules.owners.end(), st.st_uid) == rules.owners.end())
        return (isFile ? std::string("it") : folder) + " belongs to " + userText(st.st_uid);
    if (st.st_mode & S_IWOTH) {
        if (isFile)
            return std::string("everyone may change it");
        const bool sticky = st.st_mode & S_ISVTX;
        return "everyone may write in " + folder + (sticky ? " (a shared folder, as /tmp is)" : "");
    }
    if (st.st_mode & S_IWGRP)
        return groupText(st.st_gid) + (isFile ? " may change it" : " may write in " + folder);
    return std::nullopt;
}

}  // namespace

TrustedPlace TrustedPlace::of(const fs::path& file, const TrustedPlaceRules& rules)
{
    TrustedPlace place{.path = file};
    if (!file.is_absolute()) {
        place.problem = "its path " + quotedName(file) + " does not begin at the root folder";
        return place;
    }
    std::error_code error;
    const auto top = namesOf(fs::weakly_canonical(rules.checkedBelow, error));
    auto fail = [&](std::string problem) {
        place.problem = std::move(problem);
        return place;
    };

    // Every folder on the way to `reached` has been checked, so a link read in it is the
    // one its owners put there.
    fs::path reached = "/";
    struct ::stat st {};
    if (::lstat("/", &st) != 0)
        return fail("the root folder cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (!isAtOrAbove(reached, top)) {
        if (auto problem = whoElseMayChange(reached, st, false, rules))
            return fail(*problem);
    }
    const auto names = namesOf(file);
    std::deque<fs::path> pending(names.begin(), names.end());
    int links = 0;
    bool reachedFile = false;
    while (!pending.empty()) {
        const fs::path name = pending.front();
        pending.pop_front();
        if (name == "..") {
            reached = reached.parent_path();
            reachedFile = false;
            continue;
        }
        const fs::path next = reached / name;
        if (::lstat(next.c_str(), &st) != 0)
            return fail(quotedName(next) + " cannot be read (" + std::strerror(errno) + ")");
        if (S_ISLNK(st.st_mode)) {
            if (++links > maxLinks)
                return fail("it is reached through too many symbolic links");
            std::string target(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
            const auto length = ::readlink(next.c_str(), target.data(), target.size());
            if (length < 0 || std::size_t(length) >= target.size())
                return fail("the symbolic link " + quotedName(next) + " cannot be read");
            target.resize(std::size_t(length));
            const fs::path targetPath(target);
            if (targetPath.is_absolute())
                reached = "/";
            const auto targetNames = namesOf(targetPath);
            pending.insert(pending.begin(), targetNames.begin(), targetNames.end());
            continue;
        }
        const bool last = pending.empty();
        if (!last && !S_ISDIR(st.st_mode))
            return fail(quotedName(next) + " is not a folder");
        if (last && !S_ISREG(st.st_mode))
            return fail("it is not a regular file");
        reached = next;
        reachedFile = last;
        if (!isAtOrAbove(reached, top)) {
            if (auto problem = whoElseMayChange(reached, st, last, rules))
                return fail(*problem);
        }
    }
    if (!reachedFile)
        return fail("it is not a regular file");
    place.path = reached;
    return place;
}

}  // namespace ormelin::platform
