#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// One application of a Flatpak installation, as its active deployment describes it.
struct FlatpakApp {
    std::string id;                    // "org.gnome.Calculator"
    bool isSystemInstallation = false;  // /var/lib/flatpak rather than the user's own
    std::filesystem::path appFolder;   // <installation>/app/<id>: every deployment of it
    std::filesystem::path deployment;  // the active deployment's folder
    std::string name;                  // the exported desktop entry's Name, else the id
    std::optional<std::string> version;               // newest release of its AppStream metainfo
    std::optional<std::filesystem::path> desktopEntry;  // the exported entry
    std::string command;                              // "command" of its metadata
    std::optional<std::filesystem::path> executable;  // the command's file in the deployment
    std::optional<std::filesystem::path> iconFile;    // the exported icon, largest first
    // When the executable was last read, when that was after it was installed (its access
    // time is later than its change time), read before anything of the app was opened.
    std::optional<std::chrono::system_clock::time_point> accessed;
    std::string origin;       // the remote it was installed from ("flathub"); empty when unknown
    std::string componentId;  // its AppStream id: the metainfo's <id>, else the app id
};

// The applications of the user's installation ($XDG_DATA_HOME/flatpak/app) and then of the
// system's (/var/lib/flatpak/app below the system root), each in listing order. An app
// without an active deployment is passed over. Names use the preferred languages. Reading
// leaves access times as they were where the kernel allows it.
std::vector<FlatpakApp> flatpakApps(const Environment& environment);

// A Flatpak application id as Flatpak allows it: at least two dot-separated elements of
// A-Z, a-z, 0-9, "_" and "-", none empty, none starting with a digit or "-". Such an id is
// never taken for an option.
bool isValidFlatpakId(std::string_view id);

// The version of the newest release an AppStream metainfo text lists (its first <release>);
// nullopt when it lists none or is not well-formed.
std::optional<std::string> metainfoVersion(std::string_view xml);
// The component id an AppStream metainfo text gives (the <id> of its <component>); nullopt
// when it gives none.
std::optional<std::string> metainfoId(std::string_view xml);

// The remote a deployment was installed from: the first text of its "deploy" record, else
// the installation's ref of the app under refs/remotes/<remote>. Empty when neither names
// one, or the name is no remote name.
std::string flatpakOrigin(const std::filesystem::path& deployment);

// The Flatpak application a process runs in, by its control group ("…/app-flatpak-<id>-
// <number>.scope"); empty when the group names none.
std::string flatpakIdFromCgroup(std::string_view cgroup);

}  // namespace ormelin::platform
