#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_texts.h"

namespace ormelin::screens::apps {

// "Software Centre" / "Check Feed" of an update row: opens the address updateAddress chooses for
// the coordinator's update with that key, through the desktop's URL handler (never a
// shell). Returns what was opened, if anything.
std::optional<QUrl> openUpdate(const ormelin::apps::ApplicationsCoordinator& coordinator, const QString& key);

// The rows of the updates, first `limit` of them (all with a negative limit).
QList<LinkRow> updateLinkRows(const std::vector<ormelin::apps::AppUpdate>& updates, int limit = -1);

}  // namespace ormelin::screens::apps
