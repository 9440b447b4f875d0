#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "apps/orphan_leftover.h"
#include "apps/removal_outcome.h"
#include "apps/removal_plan.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::apps {

using ormelin::apps::InstalledApp;
using ormelin::apps::OrphanLeftover;
using ormelin::apps::RemovalOutcome;
using ormelin::apps::RemovalPlan;

using ConfirmationLine = ui::ConfirmationLine;
using Confirmation = ui::Confirmation;

// The questions before a removal list each application with its bundle size, followed by
// each of its leftovers with its measured size (a detail line), and say how much goes;
// `hidden` of the selected are not shown by the list's filter or search, which the note
// says. Paths inside `home` read "~/…", with the whole path on hover. An uninstall is
// destructive (its button red, Enter on Cancel): it closes running applications and may
// remove for good. A move of leftovers to the Trash is an ordinary move: everything can be
// put back.
//
// Uninstall: when any of the applications is removed otherwise than by a move to the Trash
// (a Flatpak, a package), each says under its name how it is removed, the note names the
// packages each package's removal takes (from its plan) or why a removal is refused, and
// the message says that only what goes to the Trash can be put back. `plans` holds one plan
// per application, in order, or nothing while they are worked out (the confirmation cannot
// be answered then). Refused applications count nothing. An application that was running
// when the list was made is closed before it goes: the message names it and says that
// unsaved work in it is lost.
Confirmation uninstallConfirmation(const std::vector<InstalledApp>& apps, int hidden,
                                   const std::optional<std::vector<RemovalPlan>>& plans = {},
                                   const std::filesystem::path& home = {});
// Each leftover with its size, the count and the total in the title.
Confirmation moveConfirmation(const std::vector<OrphanLeftover>& orphans, int hidden,
                              const std::filesystem::path& home = {});

// What a removal did to the disk: what it moved to the Trash, and what Flatpak or the
// package manager removed for good (freed).
ui::RemovalResult removalResult(const RemovalOutcome& outcome);

// What the report after a removal says.
struct ReportTexts {
    QString title;
    // What it took, in the result words: "12 MB moved to the Trash · 20 MB freed", or
    // "Nothing was moved or freed".
    QString freedText;
    bool hasFailures = false;
    bool operator==(const ReportTexts&) const = default;
};
ReportTexts reportTexts(const RemovalOutcome& outcome);

}  // namespace ormelin::screens::apps
