#pragma once

#include <filesystem>

#include "platform/environment.h"

#include <QList>
#include <QObject>
#include <QString>

namespace ormelin::screens::storage {

// The Disk Map screens' fixed words.
struct DiskMapTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString heroEyebrow MEMBER heroEyebrow)
    Q_PROPERTY(QString heroTitle MEMBER heroTitle)
    Q_PROPERTY(QString heroLine MEMBER heroLine)
    Q_PROPERTY(QString pickTitle MEMBER pickTitle)
    Q_PROPERTY(QString scanning MEMBER scanning)
    Q_PROPERTY(QString scannedSoFar MEMBER scannedSoFar)
    Q_PROPERTY(QString cancel MEMBER cancel)
    Q_PROPERTY(QString errorTitle MEMBER errorTitle)
    Q_PROPERTY(QString tryAgain MEMBER tryAgain)
    Q_PROPERTY(QString back MEMBER back)
    Q_PROPERTY(QString newScan MEMBER newScan)
    Q_PROPERTY(QString contents MEMBER contents)
    Q_PROPERTY(QString chartName MEMBER chartName)
    Q_PROPERTY(QString clear MEMBER clear)
    Q_PROPERTY(QString clearName MEMBER clearName)
    Q_PROPERTY(QString collect MEMBER collect)
    Q_PROPERTY(QString openInDiskMap MEMBER openInDiskMap)
    Q_PROPERTY(QString moveToTrash MEMBER moveToTrash)
    Q_PROPERTY(QString rowActions MEMBER rowActions)
    Q_PROPERTY(QString markHint MEMBER markHint)
    Q_PROPERTY(QString markKeys MEMBER markKeys)

public:
    QString title;
    QString subtitle;
    QString heroEyebrow;
    QString heroTitle;      // two lines
    QString heroLine;
    QString pickTitle;      // above the start choices
    QString scanning;
    QString scannedSoFar;   // after the running total
    QString cancel;
    QString errorTitle;
    QString tryAgain;
    QString back;           // the crumb bar's chevron, for assistive tools
    QString newScan;
    QString contents;       // the contents pane's title
    QString chartName;      // the ring chart, for assistive tools
    QString clear;          // drops the marks
    QString clearName;      // "Clear", for assistive tools: what it clears
    QString collect;        // moves the marks to the Trash
    QString openInDiskMap;  // the row menu's commands
    QString moveToTrash;
    QString rowActions;     // the row menu, for assistive tools
    QString markHint;       // the selection bar while nothing is marked: the pointer's ways
    QString markKeys;       // the same by keyboard, what a screen reader hears
};
DiskMapTexts diskMapTexts();

// Where a map can start from.
enum class DiskMapStart { home, applications, folder };

// One card of the start picker: the place it scans, its tile and its two lines.
struct DiskMapStartChoice {
    Q_GADGET
    Q_PROPERTY(ormelin::screens::storage::DiskMapStart place MEMBER place)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)

public:
    DiskMapStart place = DiskMapStart::home;
    QString tint;  // a palette colour name
    QString symbol;
    QString title;
    QString subtitle;

    friend bool operator==(const DiskMapStartChoice&, const DiskMapStartChoice&) = default;
};
// Where installed software lives, as the Applications card scans it: the system root's
// /Applications where there is one (a tree laid out as the system was designed around),
// else /usr, which holds the programs and libraries a Linux machine installs (one folder
// scans at a time; /opt and the Flatpak installations are left to "Choose a folder…").
struct ApplicationsStart {
    std::filesystem::path folder;
    QString title;     // "Applications", "Installed Software"
    QString subtitle;  // what the card says the folder holds

    // /usr (or wherever `usr` is) in this platform's words.
    static ApplicationsStart installedSoftware(std::filesystem::path usr);
};
ApplicationsStart applicationsStart(const platform::Environment& environment);

// Home, the installed software and a folder chosen by the user, in that order.
QList<DiskMapStartChoice> diskMapStartChoices(const ApplicationsStart& applications);

// One folder of the drill history in the crumb bar.
struct DiskMapCrumb {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isLast MEMBER isLast)

public:
    int index = 0;
    QString name;  // as ui::visibleText shows it
    bool isLast = false;

    friend bool operator==(const DiskMapCrumb&, const DiskMapCrumb&) = default;
};

}  // namespace ormelin::screens::storage
