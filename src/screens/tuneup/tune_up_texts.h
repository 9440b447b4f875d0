#pragma once

#include <QObject>
#include <QString>

namespace ormelin::screens::tuneup {

// The fixed words of the Tune Up screens, one gadget per screen (`vm.texts.title` in QML).
// Words that depend on what was read (counts, names, sizes) are the view models' own.

// The overview: header, the "Take a look inside" card, the memory card and the process preview.
struct PerformanceOverviewTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString inspectTitle MEMBER inspectTitle)
    Q_PROPERTY(QString inspectMessage MEMBER inspectMessage)
    Q_PROPERTY(QString inspectButton MEMBER inspectButton)
    Q_PROPERTY(QString memoryEyebrow MEMBER memoryEyebrow)
    Q_PROPERTY(QString used MEMBER used)
    Q_PROPERTY(QString freeUpRam MEMBER freeUpRam)
    Q_PROPERTY(QString topProcesses MEMBER topProcesses)
    Q_PROPERTY(QString seeAll MEMBER seeAll)
    Q_PROPERTY(QString noProcesses MEMBER noProcesses)
    Q_PROPERTY(QString tuneUps MEMBER tuneUps)

public:
    QString title;
    QString subtitle;
    QString inspectTitle;    // the card before an inspection
    QString inspectMessage;
    QString inspectButton;
    QString memoryEyebrow;   // above the memory figures
    QString used;            // under the ring's percentage
    QString freeUpRam;
    QString topProcesses;    // the preview card's title
    QString seeAll;
    QString noProcesses;     // the preview without processes
    QString tuneUps;         // above the section rows
};
PerformanceOverviewTexts performanceOverviewTexts();

// The module's root: the back button in the window toolbar.
struct PerformanceTexts {
    Q_GADGET
    Q_PROPERTY(QString back MEMBER back)

public:
    QString back;
};
PerformanceTexts performanceTexts();

// The process table: title, the fixed line beside it, the column titles.
struct ProcessListTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString sortedBy MEMBER sortedBy)
    Q_PROPERTY(QString nameColumn MEMBER nameColumn)
    Q_PROPERTY(QString pidColumn MEMBER pidColumn)
    Q_PROPERTY(QString rssColumn MEMBER rssColumn)
    Q_PROPERTY(QString quitColumn MEMBER quitColumn)

public:
    QString title;
    QString sortedBy;  // the same whatever column sorts the table
    QString nameColumn;
    QString pidColumn;
    QString rssColumn;
    QString quitColumn;
};
ProcessListTexts processListTexts();

// The login items screen's header.
struct LoginItemsTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)

public:
    QString title;
    QString subtitle;
};
LoginItemsTexts loginItemsTexts();

// The services screen's header: "Services & Timers" and the line naming what it lists.
struct LaunchAgentsTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)

public:
    QString title;
    QString description;
};
LaunchAgentsTexts launchAgentsTexts();

// The maintenance screen: title, the line under it and the rows' button.
struct MaintenanceTasksTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString run MEMBER run)

public:
    QString title;
    QString description;
    QString run;
};
MaintenanceTasksTexts maintenanceTasksTexts();

}  // namespace ormelin::screens::tuneup
