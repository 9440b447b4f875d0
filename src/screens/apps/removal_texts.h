#pragma once

#include <QString>

#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "apps/orphan_leftover.h"
#include "apps/removal_outcome.h"

namespace ormelin::screens::apps {

using ormelin::apps::InstalledApp;
using ormelin::apps::OrphanLeftover;
using ormelin::apps::RemovalOutcome;

// What a confirmation before an uninstall or a move to the Trash lists.
struct ConfirmationLine {
    QString name;      // an application's name, or an item's path
    QString sizeText;  // its measured size
    bool isItem = false;  // a support file under the application above it
    bool operator==(const ConfirmationLine&) const = default;
};

struct Confirmation {
    QString title;
    QString message;
    std::vector<ConfirmationLine> lines;
    QString hiddenText;    // how many of the selected the filter or search hides; empty for none
    QString confirmTitle;  // the confirming button
    bool operator==(const Confirmation&) const = default;
};

// Each application with its bundle size, followed by each of its leftovers with its
// measured size; `hidden` of them are not shown by the list's filter or search.
Confirmation uninstallConfirmation(const std::vector<InstalledApp>& apps, int hidden);
// Each leftover with its size, the count and the total in the title.
Confirmation moveConfirmation(const std::vector<OrphanLeftover>& orphans, int hidden);

// What the report after a removal says.
struct ReportTexts {
    QString title;
    QString freedText;  // "Freed 12 MB", or "Nothing was freed"
    bool hasFailures = false;
    bool operator==(const ReportTexts&) const = default;
};
ReportTexts reportTexts(const RemovalOutcome& outcome);

}  // namespace ormelin::screens::apps
