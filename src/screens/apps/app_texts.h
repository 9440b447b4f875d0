#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

#include "apps/app_update.h"
#include "apps/installed_app.h"

namespace ormelin::screens::apps {

using ormelin::apps::AppUpdate;
using ormelin::apps::InstalledApp;

// The texts that describe one application on the start page's cards and in the list rows.

// Card: "Flatpak · v1.2" (a store application, named by this platform's word for the store;
// "—" without a short version), else "v" with the short version, the build version or "—".
QString cardVersionLine(const InstalledApp& app);
// Card: "+12 MB leftovers" while the leftovers take anything, else empty.
QString cardLeftoverText(const InstalledApp& app);

// The Image source of the application's icon: its picture file where it has one, else its
// bundle's icon (the generic tile for an application outside a bundle without a picture).
QString iconSource(const InstalledApp& app);

// Row detail line: "v1.2" (short version, else build version; empty with neither).
QString rowVersionText(const InstalledApp& app);
// "· opened 3 days ago" relative to now; "· never opened" without a trace of use.
QString lastUseText(const InstalledApp& app, const QDateTime& now);
// "· 3 leftover items" while the leftovers take at least a byte; empty otherwise.
QString leftoverCountText(const InstalledApp& app);
// "+12 MB" under the row's total while the leftovers take at least a byte.
QString rowLeftoverText(const InstalledApp& app);

struct Tag {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString color MEMBER color)

public:
    QString label;
    QString color;  // palette name
    bool operator==(const Tag&) const = default;
};
// The store's word ("Flatpak") blue, "Running" green, "Unused" orange, each when it applies,
// in that order.
std::vector<Tag> rowTags(const InstalledApp& app, bool isUnused);

// One row of "Update Sources" and of the Updater tab.
struct UpdateRow {
    QString title;
    QString subtitle;     // "Current v1.2 · via Sparkle", "Current v43.0.1 · via deb.debian.org/debian bookworm/main"
    QString systemImage;  // "bag.fill" (a store, an archive, a remote) or "arrow.triangle.2.circlepath"
    QString action;       // "Software Centre" (a package or a Flatpak) or "Check Feed"
    bool operator==(const UpdateRow&) const = default;
};
UpdateRow updateRow(const AppUpdate& update);

// A row of the start page's "Update Sources" and "Leftover Files" and of the Updater tab, as
// an AppStoreRow draws it; `key` names its update or its leftover to the view model.
struct LinkRow {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString systemImage MEMBER systemImage)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(bool isLast MEMBER isLast)

public:
    QString key;
    QString title;
    QString subtitle;
    QString systemImage;
    QString action;       // the row's button
    bool isLast = false;  // no separator after it
    bool operator==(const LinkRow&) const = default;
};

// One of the start page's biggest applications.
struct AppCard {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString versionLine MEMBER versionLine)
    Q_PROPERTY(QString sizeText MEMBER sizeText)
    Q_PROPERTY(QString leftoverText MEMBER leftoverText)
    Q_PROPERTY(QString iconSource MEMBER iconSource)

public:
    QString key;
    QString name;  // as the user must read it (ui::visibleText)
    QString versionLine;
    QString sizeText;
    QString leftoverText;
    QString iconSource;
    bool operator==(const AppCard&) const = default;
};
AppCard appCard(const InstalledApp& app);

// An application's name as the user must read it: markup stays text, reordering and line
// breaks show as what they are.
QString shownName(const InstalledApp& app);
// The same name in one of the program's sentences: between quote marks, as every name a
// sentence holds ("Uninstall “Firefox”?").
QString quotedAppName(const InstalledApp& app);

// Where the row's button leads: a package's or a Flatpak's page in the desktop's software
// centre ("appstream:<component id>"); an AppImage's feed page, or a bundle's update feed,
// when that is a web address; else nowhere. A store bundle's store has nothing to open it
// on this platform: its feed is opened instead.
std::optional<QUrl> updateAddress(const AppUpdate& update);

}  // namespace ormelin::screens::apps
