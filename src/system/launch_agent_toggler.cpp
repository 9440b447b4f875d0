/*
 * Switches a launchd job on or off by renaming its property list in the same folder, adding or
 * removing the ".disabled" suffix, and checks beforehand whether the folder allows such a rename.
 * Failures come out as LaunchAgentTogglerError, with the errno text as the reason.
 */
#include "system/launch_agent_toggler.h"

#include "platform/file_system.h"
#include "system/launch_agent_property_list.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace ormelin::system {

namespace {

// Renames within one folder without ever replacing what is at the destination.
void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A nonzero return is an errno value, and its text becomes the renameFailed reason.
    if (const int error = platform::renameWithoutReplacing(from, to); error != 0)
        throw LaunchAgentTogglerError::renameFailed(std::strerror(error));
}

std::filesystem::path moved(const std::filesystem::path& plist, const std::string& newName)
{
    // An empty name would name no file. This happens when enabling a file named exactly
    // ".disabled", and it is reported with EINVAL's text.
    if (newName.empty())
        throw LaunchAgentTogglerError::renameFailed(std::strerror(EINVAL));
    auto target = plist.parent_path() / newName;
    renameWithoutReplacing(plist, target);
    return target;
}

}  // namespace

std::filesystem::path LaunchAgentToggler::disable(const std::filesystem::path& plist)
{
    if (!platform::exists(plist))
        throw LaunchAgentTogglerError::notFound();
    const std::string name = plist.filename().native();
    // A file that is already disabled is returned as it is, so a second call renames nothing.
    if (LaunchAgentPropertyList::isDisabledName(name))
        return plist;
    return moved(plist, name + std::string(LaunchAgentPropertyList::disabledSuffix));
}

std::filesystem::path LaunchAgentToggler::enable(const std::filesystem::path& plist)
{
    if (!platform::exists(plist))
        throw LaunchAgentTogglerError::notFound();
    const std::string name = plist.filename().native();
    if (!LaunchAgentPropertyList::isDisabledName(name))
        return plist;
    // Only the final ".disabled" is removed: "a.plist.disabled" becomes "a.plist".
    return moved(plist, name.substr(0, name.size() - LaunchAgentPropertyList::disabledSuffix.size()));
}

bool LaunchAgentToggler::canRenameIn(const std::filesystem::path& plist)
{
    // Write and search permission on the folder, with the effective ids; a read-only mount
    // refuses even the superuser.
    const auto folder = plist.parent_path();
    // A bare file name has an empty parent, and that parent is checked as the current folder ".".
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace ormelin::system
