#pragma once

#include <QObject>
#include <QString>

#include "apps/applications_coordinator.h"
#include "screens/apps/app_filters.h"

namespace ormelin::screens::apps {

// A tab of the list page, with its count badge ("" for a count of zero).
struct TabItem {
    Q_GADGET
    Q_PROPERTY(ormelin::apps::ApplicationsCoordinator::Tab tab MEMBER tab)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    ormelin::apps::ApplicationsCoordinator::Tab tab = ormelin::apps::ApplicationsCoordinator::Tab::uninstaller;
    QString title;
    QString badge;
    bool selected = false;
    bool operator==(const TabItem&) const = default;
};

// A smart-filter chip: its filter, label, symbol, how many applications it keeps.
struct FilterChipItem {
    Q_GADGET
    Q_PROPERTY(ormelin::screens::apps::SmartFilter filter MEMBER filter)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(qint64 count MEMBER count)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    SmartFilter filter = SmartFilter::all;
    QString label;
    QString symbol;
    qint64 count = 0;
    QString badge;  // the count as shown
    bool selected = false;
    bool operator==(const FilterChipItem&) const = default;
};

// An entry of the sort menu.
struct SortOption {
    Q_GADGET
    Q_PROPERTY(ormelin::screens::apps::SortKey key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    SortKey key = SortKey::size;
    QString title;
    bool selected = false;
    bool operator==(const SortOption&) const = default;
};

}  // namespace ormelin::screens::apps
