#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ormelin::platform {

// The accounts and groups of the system, as the user and group databases list them
// (/etc/passwd and /etc/group, or whatever the name service reads instead): enough to tell
// who besides some accounts belongs to a group. Tests give tables of their own.
struct AccountTables {
    struct Account {
        std::string name = {};
        uid_t uid = 0;
        gid_t primaryGroup = 0;
    };
    struct Group {
        std::string name = {};
        gid_t gid = 0;
        std::vector<std::string> members = {};  // the accounts listed in it, by name
    };

    std::vector<Account> accounts = {};
    std::vector<Group> groups = {};

    // Every account (getpwent) and group (getgrent) the system lists.
    static AccountTables ofSystem();

    // The accounts that belong to the group `gid`, by name, other than those with an id in
    // `owners`: every account whose primary group it is, and every name it lists that is not
    // the name of such an owner (a listed name no account has counts as another's, since an
    // account made later with that name would belong to it).
    std::vector<std::string> otherMembers(gid_t gid, const std::vector<uid_t>& owners) const;
    // Whether the group `gid` belongs to these owners alone: at least one of them belongs to
    // it, and no other account does.
    bool privateTo(gid_t gid, const std::vector<uid_t>& owners) const;

    std::optional<std::string> userName(uid_t uid) const;
    std::optional<std::string> groupName(gid_t gid) const;
};

}  // namespace ormelin::platform
