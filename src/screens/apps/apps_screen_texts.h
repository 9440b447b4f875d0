#pragma once

#include <QObject>
#include <QString>

namespace ormelin::screens::apps {

// The Apps pages' fixed words, as QML reads them (`vm.texts.title`).
struct AppsScreenTexts {
    Q_GADGET
    // The start page.
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString startBadge MEMBER startBadge)
    Q_PROPERTY(QString reviewBadge MEMBER reviewBadge)
    Q_PROPERTY(QString reviewTitle MEMBER reviewTitle)
    Q_PROPERTY(QString reviewSubtitle MEMBER reviewSubtitle)
    Q_PROPERTY(QString biggestApps MEMBER biggestApps)
    Q_PROPERTY(QString updateSources MEMBER updateSources)
    Q_PROPERTY(QString leftoverFiles MEMBER leftoverFiles)
    Q_PROPERTY(QString review MEMBER review)
    Q_PROPERTY(QString uninstall MEMBER uninstall)
    // The list page.
    Q_PROPERTY(QString back MEMBER back)
    Q_PROPERTY(QString listTitle MEMBER listTitle)
    Q_PROPERTY(QString listSubtitle MEMBER listSubtitle)
    Q_PROPERTY(QString scan MEMBER scan)
    Q_PROPERTY(QString rescan MEMBER rescan)
    Q_PROPERTY(QString scanning MEMBER scanning)
    Q_PROPERTY(QString search MEMBER search)
    Q_PROPERTY(QString tabs MEMBER tabs)
    Q_PROPERTY(QString filters MEMBER filters)
    Q_PROPERTY(QString sortBy MEMBER sortBy)
    Q_PROPERTY(QString selectFilter MEMBER selectFilter)
    Q_PROPERTY(QString deselectFilter MEMBER deselectFilter)
    Q_PROPERTY(QString runAScan MEMBER runAScan)
    Q_PROPERTY(QString installed MEMBER installed)
    Q_PROPERTY(QString occupies MEMBER occupies)
    Q_PROPERTY(QString reclaimable MEMBER reclaimable)
    Q_PROPERTY(QString noMatch MEMBER noMatch)
    Q_PROPERTY(QString noMatchHint MEMBER noMatchHint)
    Q_PROPERTY(QString noUpdates MEMBER noUpdates)
    Q_PROPERTY(QString noLeftovers MEMBER noLeftovers)
    Q_PROPERTY(QString applications MEMBER applications)
    Q_PROPERTY(QString leftovers MEMBER leftovers)
    Q_PROPERTY(QString updates MEMBER updates)
    Q_PROPERTY(QString detailsOf MEMBER detailsOf)
    Q_PROPERTY(QString select MEMBER select)
    // Removals.
    Q_PROPERTY(QString couldNotMove MEMBER couldNotMove)
    Q_PROPERTY(QString couldNotUninstall MEMBER couldNotUninstall)

public:
    QString title;
    QString startBadge;      // above the first hero card's title
    QString reviewBadge;     // above the second's
    QString reviewTitle;
    QString reviewSubtitle;
    QString biggestApps;     // the sections
    QString updateSources;
    QString leftoverFiles;
    QString review;          // a leftover row's button
    QString uninstall;       // an application card's button
    QString back;
    QString listTitle;
    QString listSubtitle;
    QString scan;
    QString rescan;
    QString scanning;        // the scan button while the scan runs
    QString search;          // the search field's placeholder
    QString tabs;            // what assistive tools call the tab strip
    QString filters;         // and the filter chips
    QString sortBy;          // the sort menu's name, before its choice
    QString selectFilter;    // the selection button, either way
    QString deselectFilter;
    QString runAScan;        // the body before a scan
    QString installed;       // the statistics
    QString occupies;
    QString reclaimable;
    QString noMatch;         // the Uninstaller tab when the filter and search leave nothing
    QString noMatchHint;
    QString noUpdates;
    QString noLeftovers;
    QString applications;    // what assistive tools call the lists
    QString leftovers;
    QString updates;
    QString detailsOf;       // the chevron of a row: "%1" is the application, quoted
    QString select;          // a row's checkbox: "Select %1"
    QString couldNotMove;    // above the items of a report that could not be moved
    QString couldNotUninstall;  // above the applications of a report that stayed installed
};

AppsScreenTexts appsScreenTexts();

}  // namespace ormelin::screens::apps
