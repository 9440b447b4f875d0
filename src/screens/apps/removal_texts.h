#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "apps/orphan_leftover.h"
#include "apps/removal_outcome.h"
#include "apps/removal_plan.h"

namespace ormelin::screens::apps {

using ormelin::apps::InstalledApp;
using ormelin::apps::OrphanLeftover;
using ormelin::apps::RemovalOutcome;
using ormelin::apps::RemovalPlan;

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
    QString removalNote;   // per app, one line: the packages a removal takes, or why it is refused
    QString hiddenText;    // how many of the selected the filter or search hides; empty for none
    QString confirmTitle;  // the confirming button
    bool confirmable = true;  // false while nothing of it may go ahead
    bool operator==(const Confirmation&) const = default;
};

// Each application with its bundle size, followed by each of its leftovers with its
// measured size; `hidden` of them are not shown by the list's filter or search. When any of
// them is removed otherwise than by a move to the Trash (a Flatpak, a package), each says
// under its name how it is removed, the note names the packages each package's removal
// takes (from its plan) or why a removal is refused, and the message says that only what
// goes to the Trash can be put back.
// `plans` holds one plan per application, in order, or nothing while they are worked out
// (the confirmation cannot be answered then). Refused applications count nothing.
Confirmation uninstallConfirmation(const std::vector<InstalledApp>& apps, int hidden,
                                   const std::optional<std::vector<RemovalPlan>>& plans = {});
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
