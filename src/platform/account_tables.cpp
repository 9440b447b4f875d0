/*
 * Reads the system's user and group databases into plain tables, then answers every later question
 * from those tables alone. ofSystem copies each account's name, id and primary group, and each
 * group's name, id and listed member names. otherMembers and privateTo combine two kinds of
 * membership: an account whose primary group is the group, and a name the group lists. A listed
 * name counts as an owner's only when an account with that name has an owner's id.
 */
#include "platform/account_tables.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <mutex>

namespace ormelin::platform {

namespace {

// getpwent and getgrent keep their place in the database for the whole process.
std::mutex enumeration;

bool isOwner(uid_t uid, const std::vector<uid_t>& owners)
{
    return std::find(owners.begin(), owners.end(), uid) != owners.end();
}

}  // namespace

AccountTables AccountTables::ofSystem()
{
    // The lock spans both walks, because each set/get/end sequence moves a cursor that the whole
    // process shares.
    const std::lock_guard lock(enumeration);
    AccountTables tables;
    ::setpwent();
    while (const passwd* entry = ::getpwent())
        tables.accounts.push_back({.name = entry->pw_name ? entry->pw_name : "",
                                   .uid = entry->pw_uid,
                                   .primaryGroup = entry->pw_gid});
    ::endpwent();
    ::setgrent();
    while (const group* entry = ::getgrent()) {
        Group listed{.name = entry->gr_name ? entry->gr_name : "", .gid = entry->gr_gid};
        // gr_mem is a null-terminated array of names; the check on the array pointer itself also
        // covers a group with no member list.
        for (char** member = entry->gr_mem; member && *member; ++member)
            listed.members.emplace_back(*member);
        tables.groups.push_back(std::move(listed));
    }
    ::endgrent();
    return tables;
}

std::vector<std::string> AccountTables::otherMembers(gid_t gid, const std::vector<uid_t>& owners) const
{
    std::vector<std::string> others;
    // add keeps first-seen order and drops repeats, so an account that has the group as its
    // primary group and is also listed in it appears once.
    auto add = [&](const std::string& name) {
        if (std::find(others.begin(), others.end(), name) == others.end())
            others.push_back(name);
    };
    for (const auto& account : accounts)
        if (account.primaryGroup == gid && !isOwner(account.uid, owners))
            add(account.name);
    for (const auto& group : groups) {
        if (group.gid != gid)
            continue;
        for (const auto& member : group.members) {
            // Example: owners {1000}, and the group lists "alice" (uid 1000) and "ghost" (no
            // account). "alice" is skipped and "ghost" is returned.
            const bool anOwner = std::any_of(accounts.begin(), accounts.end(), [&](const Account& account) {
                return account.name == member && isOwner(account.uid, owners);
            });
            if (!anOwner)
                add(member);
        }
    }
    return others;
}

bool AccountTables::privateTo(gid_t gid, const std::vector<uid_t>& owners) const
{
    if (!otherMembers(gid, owners).empty())
        return false;
    // Example: a group with no other members is private only if it is an owner's primary group or
    // lists some name. A group nobody belongs to gives false.
    const bool anOwnersPrimary = std::any_of(accounts.begin(), accounts.end(), [&](const Account& account) {
        return account.primaryGroup == gid && isOwner(account.uid, owners);
    });
    const bool listsAnOwner = std::any_of(groups.begin(), groups.end(), [&](const Group& group) {
        return group.gid == gid && !group.members.empty();  // every name listed is an owner's (above)
    });
    return anOwnersPrimary || listsAnOwner;
}

std::optional<std::string> AccountTables::userName(uid_t uid) const
{
    for (const auto& account : accounts)
        if (account.uid == uid)
            return account.name;
    return std::nullopt;
}

std::optional<std::string> AccountTables::groupName(gid_t gid) const
{
    for (const auto& group : groups)
        if (group.gid == gid)
            return group.name;
    return std::nullopt;
}

}  // namespace ormelin::platform
