#pragma once

#include <QString>

namespace ormelin::platform {

// The words the program's texts use for this platform's own things, kept in one table so
// no text names them on its own. They live in the platform layer because every library may
// depend on it: the screens read them (the kit hands them to QML as Kit.words), and so do
// the engines whose results and prompts are shown as they stand (maintenance and Toolkit
// results, the advisor's instructions and starter questions).
struct PlatformWords {
    QString computer;            // the machine the program looks after: "your computer"
    QString computerTitle;       // the same at the start of a title: "Computer Health"
    QString systemName;          // the operating system, for the advisor: "Linux"
    QString fileManager;         // the desktop's file browser: "the file manager"
    QString showInFileManager;   // the menu item and button that show an item there
    QString fileIndex;           // what the re-index tasks rebuild: updatedb's index of file names
    QString fileIndexTitle;      // the same in a title
    QString thumbnailCache;      // the desktop's cache of file previews (~/.cache/thumbnails)
    QString thumbnailCacheTitle; // the same in a title
    QString terminal;            // where a user types commands
    // Applications.
    QString appStore;            // where store apps come from, as the Apps list tags and filters them: "Flatpak"
    QString softwareCentre;      // the desktop's program that shows an app's store page
    QString appFrameworks;       // what installed applications bring with them: "libraries"
    QString appBundles;          // where applications keep their files (language files inside them)
    // What starts in the background: per user at login (launch agents; here systemd user
    // units and their like), and for the whole system (daemons; here system services).
    QString userServicesTitle;   // a group title: "User Services"
    QString systemServicesTitle; // a group title: "System Services"
    QString systemServices;      // in a sentence: "system services"
    QString systemServiceBadge;  // the short tag of one in a list: "system"
};

const PlatformWords& platformWords();

}  // namespace ormelin::platform
