#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

#include "advisor/agent_context.h"
#include "screens/cleanup/junk_results.h"
#include "ui/kit/stat_item.h"

namespace ormelin::screens::cleanup {

// One cell of the statistics strip below the hero card.
using StatItem = ui::StatItem;

// The overview's fixed words.
struct OverviewTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString safeGroup MEMBER safeGroup)
    Q_PROPERTY(QString reviewFirstGroup MEMBER reviewFirstGroup)
    Q_PROPERTY(QString previewTitle MEMBER previewTitle)
    Q_PROPERTY(QString reviewButton MEMBER reviewButton)

public:
    QString title;
    QString subtitle;
    QString safeGroup;         // the found categories safe to clean at once
    QString reviewFirstGroup;  // and those to look at first
    QString previewTitle;  // above the categories a scan covers
    QString reviewButton;  // the hero's "Review"
};
OverviewTexts overviewTexts();

// Total, Categories, Items, Largest, Largest size: "—" when there is no largest category,
// and for its size when that is below 1 byte.
std::vector<StatItem> statItems(const ScanResult* results);

// The overview's context for the advisor: the total found and every found category in the
// results' own order.
advisor::AgentContext overviewContext(const ScanResult* results);

// The header's "Ask AI" button.
advisor::AgentContext overviewHeaderContext();
QString overviewHeaderPrompt();

// A category card's subtitle: "1.2 GB · " and the category's description.
QString cardSubtitle(const ScanResult* results, CleanupCategory category);

}  // namespace ormelin::screens::cleanup
