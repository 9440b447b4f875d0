#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/environment.h"

namespace ormelin::app {

// This platform grants no "Full Disk Access": what keeps the Deep Clean scan from a folder
// is the folder's own permission. The probe looks at the folders the scan reads (the cache,
// log, mail, download and Trash folders) and at the folders directly in the cache and log
// folders, which the scan measures whole, and names those this user cannot read.
struct UnreadableFolder {
    std::filesystem::path path;
    uid_t owner = 0;
    mode_t mode = 0;  // st_mode, type bits included
    int error = 0;    // why it cannot be read (errno)

    friend bool operator==(const UnreadableFolder&, const UnreadableFolder&) = default;
};

// The unreadable folders in the order above; empty when the scan can read everything. Lists
// each of those folders once and checks each folder in them once: a cache folder may hold a
// hundred thousand, so it is called off the window's thread (FolderAccessProbe).
std::vector<UnreadableFolder> unreadableScanFolders(const platform::Environment& environment);

// What the Deep Clean screen shows about them: nothing when the list is empty, else the first
// folder's path (under the home folder as "~/…") with its owner and permissions, and a line
// for each further folder.
struct FolderAccessNotice {
    QString title;        // "“~/.cache/pip” could not be read"; empty: no banner
    QString message;      // why, and what it means for the scan
    QStringList lines;    // the other folders, "~/.cache/other (root, drwx------)"
    std::filesystem::path reveal;  // the folder "Show in File Manager" shows

    friend bool operator==(const FolderAccessNotice&, const FolderAccessNotice&) = default;
};
FolderAccessNotice folderAccessNotice(const std::vector<UnreadableFolder>& folders, const platform::Environment& environment);

// "drwxr-x---": the type and permission bits as ls -l shows them.
QString permissionText(mode_t mode);
// The user name of an id, else the id in decimal.
QString ownerName(uid_t owner);

}  // namespace ormelin::app
