#pragma once

#include <filesystem>

#include "system/launch_agent_toggler_error.h"

namespace ormelin::system {

// Switches a launchd job off by giving its property list the suffix ".disabled", and on by
// taking the suffix off. The rename never replaces an existing file; launchd itself is not
// asked to load or unload anything.
class LaunchAgentToggler {
public:
    LaunchAgentToggler() = delete;

    // Both return the path under which the file now lies (unchanged when it already had the
    // wanted name). Throw LaunchAgentTogglerError: notFound when nothing is at the path,
    // renameFailed with the system's description when the rename fails.
    static std::filesystem::path disable(const std::filesystem::path& plist);
    static std::filesystem::path enable(const std::filesystem::path& plist);

    // Whether this user may rename files in the folder that holds the property list, that is
    // whether disable and enable can succeed at all.
    static bool canRenameIn(const std::filesystem::path& plist);
};

}  // namespace ormelin::system
