#include "platform/trusted_place.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <variant>

#include "platform/access_list.h"
#include "platform/visible_text.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int maxLinks = 40;
// The other members of a group a problem names, at most.
constexpr std::size_t namedMembers = 3;

// A user's or group's name as the system knows it, when it is a plain one; empty otherwise.
std::string plainName(const std::optional<std::string>& name)
{
    if (!name || name->empty())
        return {};
    for (const char c : *name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return {};
    return *name;
}

bool isOwner(uid_t uid, const TrustedPlaceRules& rules)
{
    return std::find(rules.owners.begin(), rules.owners.end(), uid) != rules.owners.end();
}

// The rules' accounts and groups, the system's read at the first question.
class Accounts {
public:
    explicit Accounts(const TrustedPlaceRules& rules) : given_(rules.accounts ? &*rules.accounts : nullptr) {}
    const AccountTables& tables()
    {
        if (given_)
            return *given_;
        if (!read_)
            read_ = AccountTables::ofSystem();
        return *read_;
    }

private:
    const AccountTables* given_;
    std::optional<AccountTables> read_;
};

std::string userText(uid_t uid, Accounts& accounts)
{
    const auto name = plainName(accounts.tables().userName(uid));
    const std::string id = "user id " + std::to_string(uid);
    return name.empty() ? "another user (" + id + ")" : "another user, " + name + " (" + id + ")";
}

// "the members of the group staff (group id 50), bob and carol among them,"; `owning`: the
// group the file or folder belongs to, rather than one its access control list names.
std::string groupText(gid_t gid, bool owning, const TrustedPlaceRules& rules, Accounts& accounts)
{
    const auto& tables = accounts.tables();
    const auto name = plainName(tables.groupName(gid));
    const std::string id = "group id " + std::to_string(gid);
    std::string text = !name.empty() ? "the members of the group " + name + " (" + id + ")"
                       : owning      ? "the members of its group (" + id + ")"
                                     : "the members of a group (" + id + ")";
    std::vector<std::string> named;
    std::size_t unnamed = 0;
    for (const auto& member : tables.otherMembers(gid, rules.owners)) {
        const auto plain = plainName(member);
        if (plain.empty() || named.size() == namedMembers)
            ++unnamed;
        else
            named.push_back(plain);
    }
    if (unnamed > 0)
        named.push_back(std::to_string(unnamed) + (named.empty() ? " other accounts" : " more"));
    if (named.empty())
        return text;
    text += ", ";
    for (std::size_t i = 0; i < named.size(); ++i)
        text += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
    return text + " among them,";
}

// A user or group in a setfacl entry: its name when it is a plain one, else its id.
std::string aclParty(const char* kind, std::uint32_t id, const std::optional<std::string>& name)
{
    const auto plain = plainName(name);
    return std::string(kind) + ":" + (plain.empty() ? std::to_string(id) : plain);
}

// What lets someone other than the rules' owners change one step of the way.
struct Finding {
    std::string problem = {};
    // Whether the user can set it right with the commands below: the step is the user's own.
    bool userCanFix = false;
    // Each command ("chmod g-w", "setfacl -x u:bob") with the step it takes rights from.
    std::vector<std::pair<std::string, fs::path>> commands = {};
};

// What lets someone other than the rules' owners change `path` (stat'ed as `st`): nothing
// when it is theirs alone.
std::optional<Finding> whoElseMayChange(const fs::path& path, const struct ::stat& st, bool isFile,
                                        const TrustedPlaceRules& rules, Accounts& accounts)
{
    const std::string folder = "the folder " + quotedName(path);
    const std::string mayChange = isFile ? " may change it" : " may write in " + folder;
    if (!isOwner(st.st_uid, rules))
        return Finding{.problem = (isFile ? std::string("it") : folder) + " belongs to " + userText(st.st_uid, accounts)};
    Finding finding{.userCanFix = st.st_uid != 0};
    auto add = [&](std::string problem, std::string command) {
        if (finding.problem.empty())
            finding.problem = std::move(problem);
        finding.commands.emplace_back(std::move(command), path);
    };
    if (st.st_mode & S_IWOTH) {
        const bool sticky = st.st_mode & S_ISVTX;
        add(isFile ? std::string("everyone may change it")
                   : "everyone may write in " + folder + (sticky ? " (a shared folder, as /tmp is)" : ""),
            "chmod o-w");
    }
    // With an access control list, the group's bits are its mask: without the group's write
    // bit, no entry of the list lets anyone write.
    if (st.st_mode & S_IWGRP) {
        const auto privateGroup = [&](gid_t gid) { return accounts.tables().privateTo(gid, rules.owners); };
        const auto list = AccessList::of(path);
        if (const auto* unreadable = std::get_if<AccessList::Unreadable>(&list))
            return Finding{.problem = "the access control list of " + (isFile ? std::string("it") : folder) +
                                      " cannot be read: " + unreadable->reason};
        const auto* acl = std::get_if<AccessList>(&list);
        const std::string byList = isFile ? ", by its access control list" : ", by the folder's access control list";
        if (!acl && !privateGroup(st.st_gid))
            add(groupText(st.st_gid, true, rules, accounts) + mayChange, "chmod g-w");
        for (const auto& entry : acl ? acl->entries : std::vector<AccessList::Entry>{}) {
            if (!(acl->effective(entry) & AccessList::write))
                continue;
            if (entry.tag == AccessList::Tag::owningGroup && !privateGroup(st.st_gid))
                add(groupText(st.st_gid, true, rules, accounts) + mayChange, "chmod g-w");
            else if (entry.tag == AccessList::Tag::user && !isOwner(uid_t(entry.id), rules))
                add(userText(uid_t(entry.id), accounts) + "," + mayChange + byList,
                    "setfacl -x " + aclParty("u", entry.id, accounts.tables().userName(uid_t(entry.id))));
            else if (entry.tag == AccessList::Tag::group && !privateGroup(gid_t(entry.id)))
                add(groupText(gid_t(entry.id), false, rules, accounts) + mayChange + byList,
                    "setfacl -x " + aclParty("g", entry.id, accounts.tables().groupName(gid_t(entry.id))));
        }
    }
    if (finding.problem.empty())
        return std::nullopt;
    return finding;
}

// The commands of the findings, each once with every step it takes rights from, in the
// order they came: "chmod g-w “/a” “/b”; setfacl -x u:bob “/c”".
std::string remedyOf(const std::vector<Finding>& findings)
{
    std::vector<std::pair<std::string, std::string>> commands;
    for (const auto& finding : findings)
        for (const auto& [command, path] : finding.commands) {
            auto it = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.first == command; });
            if (it == commands.end())
                it = commands.insert(commands.end(), {command, command});
            it->second += " " + quotedName(path);
        }
    std::string remedy;
    for (const auto& command : commands)
        remedy += (remedy.empty() ? "" : "; ") + command.second;
    return remedy;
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

// Checks the way to `target`, a regular file when `wantFile`, else a folder. A step that
// others may change but the user can set right does not end the walk, so that the remedy
// names every such step; anything else does.
TrustedPlace check(const fs::path& target, const TrustedPlaceRules& rules, bool wantFile)
{
    TrustedPlace place{.path = target};
    if (!target.is_absolute()) {
        place.problem = "its path " + quotedName(target) + " does not begin at the root folder";
        return place;
    }
    std::error_code error;
    const auto top = namesOf(fs::weakly_canonical(rules.checkedBelow, error));
    Accounts accounts(rules);
    std::vector<Finding> findings;
    const char* notThere = wantFile ? "it is not a regular file" : "it is not a folder";
    auto fail = [&](std::string problem) {
        place.problem = std::move(problem);
        place.remedy.clear();
        return place;
    };
    // False when the step ends the walk.
    auto judge = [&](const fs::path& step, const struct ::stat& st, bool isFile) {
        if (isAtOrAbove(step, top))
            return true;
        auto finding = whoElseMayChange(step, st, isFile, rules, accounts);
        if (!finding)
            return true;
        if (!finding->userCanFix) {
            fail(std::move(finding->problem));
            return false;
        }
        findings.push_back(std::move(*finding));
        return true;
    };

    // Every folder on the way to `reached` has been checked, so a link read in it is the
    // one its owners put there (or one the user's own remedy stops others from changing).
    fs::path reached = "/";
    struct ::stat st {};
    if (::lstat("/", &st) != 0)
        return fail("the root folder cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (!judge(reached, st, false))
        return place;
    const auto names = namesOf(target);
    std::deque<fs::path> pending(names.begin(), names.end());
    int links = 0;
    bool reachedTarget = !wantFile && pending.empty();
    while (!pending.empty()) {
        const fs::path name = pending.front();
        pending.pop_front();
        if (name == "..") {
            reached = reached.parent_path();
            reachedTarget = !wantFile && pending.empty();
            continue;
        }
        const fs::path next = reached / name;
        if (::lstat(next.c_str(), &st) != 0)
            return fail(quotedName(next) + " cannot be read (" + std::strerror(errno) + ")");
        if (S_ISLNK(st.st_mode)) {
            if (++links > maxLinks)
                return fail("it is reached through too many symbolic links");
            std::string linkTarget(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
            const auto length = ::readlink(next.c_str(), linkTarget.data(), linkTarget.size());
            if (length < 0 || std::size_t(length) >= linkTarget.size())
                return fail("the symbolic link " + quotedName(next) + " cannot be read");
            linkTarget.resize(std::size_t(length));
            const fs::path targetPath(linkTarget);
            if (targetPath.is_absolute())
                reached = "/";
            const auto targetNames = namesOf(targetPath);
            pending.insert(pending.begin(), targetNames.begin(), targetNames.end());
            reachedTarget = !wantFile && pending.empty();
            continue;
        }
        const bool last = pending.empty();
        if (!S_ISDIR(st.st_mode) && !(last && wantFile))
            return fail(last ? notThere : quotedName(next) + " is not a folder");
        if (last && wantFile && !S_ISREG(st.st_mode))
            return fail(notThere);
        reached = next;
        reachedTarget = last;
        if (!judge(reached, st, last && wantFile))
            return place;
    }
    if (!reachedTarget)
        return fail(notThere);
    if (!findings.empty()) {
        place.problem = findings.front().problem;
        place.remedy = remedyOf(findings);
        return place;
    }
    place.path = reached;
    return place;
}

}  // namespace

TrustedPlace TrustedPlace::of(const fs::path& file, const TrustedPlaceRules& rules)
{
    return check(file, rules, true);
}

TrustedPlace TrustedPlace::ofFolder(const fs::path& folder, const TrustedPlaceRules& rules)
{
    return check(folder, rules, false);
}

}  // namespace ormelin::platform
