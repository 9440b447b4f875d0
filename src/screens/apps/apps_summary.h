#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "apps/applications_coordinator.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::apps::InstalledApp;
using ormelin::apps::OrphanLeftover;

// What the start page's first hero card does when pressed.
enum class HeroAction { none, scan, seeAll };

struct HeroCard {
    QString title;
    QString subtitle;
    QString callToAction;  // the pill's label; empty for no pill
    HeroAction action = HeroAction::none;
    bool operator==(const HeroCard&) const = default;
};

// The first hero card for the coordinator's state and lists.
HeroCard heroCard(const ApplicationsCoordinator::State& state, const std::vector<InstalledApp>& apps,
                  const std::vector<OrphanLeftover>& orphans);

// The six applications taking the most (bundle plus leftovers), equal totals in list order.
std::vector<InstalledApp> biggestApps(const std::vector<InstalledApp>& apps, std::size_t count = 6);

// Every application's bundle and leftovers.
std::int64_t occupiesBytes(const std::vector<InstalledApp>& apps);
std::int64_t orphansBytes(const std::vector<OrphanLeftover>& orphans);
// Every application's leftovers and every orphan.
std::int64_t reclaimableBytes(const std::vector<InstalledApp>& apps, const std::vector<OrphanLeftover>& orphans);

// The list page's footer on one tab.
struct FooterInput {
    qint64 appCount = 0;
    qint64 selectedAppCount = 0;
    std::int64_t selectedAppsBytes = 0;
    qint64 updateCount = 0;
    qint64 orphanCount = 0;
    std::int64_t orphansBytes = 0;
    qint64 selectedOrphanCount = 0;
    std::int64_t selectedOrphansBytes = 0;
    bool removing = false;  // an uninstall or a move runs
    bool updatesUnread = false;  // the channels of the system's packages could not be read
};

struct Footer {
    QString summary;
    QString button;  // empty: no button
    bool enabled = false;
    // The button as a screen reader calls it: its label, then how many it acts on
    // ("Uninstall 23.2 MB, 1 app"), where the label gives only their size.
    QString buttonName;
    bool operator==(const Footer&) const = default;
};

Footer footerFor(ApplicationsCoordinator::Tab tab, const FooterInput& input);

}  // namespace ormelin::screens::apps
