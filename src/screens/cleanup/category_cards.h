#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

// A found category as the overview draws it: a card row with its size bar and button, or,
// before the first scan, a chip of what a scan covers (title, symbol and tint only).
struct CategoryCard {
    Q_GADGET
    Q_PROPERTY(ormelin::cleanup::CleanupCategory category MEMBER category)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QString actionText MEMBER actionText)
    Q_PROPERTY(double share MEMBER share)

public:
    CleanupCategory category = CleanupCategory::systemJunk;
    QString title;
    QString subtitle;     // "1.2 GB · " and the description
    QString symbol;
    QColor tint;
    QString actionText;   // the button: "Clean" or "Review"
    double share = 0;     // its part of everything found, for the size bar
    friend bool operator==(const CategoryCard&, const CategoryCard&) = default;
};

// The cards of the categories, in the order given.
QList<CategoryCard> categoryCards(const ScanResult* results, const std::vector<CleanupCategory>& categories);
// Every category a scan covers, as chips.
QList<CategoryCard> previewChips();

}  // namespace ormelin::screens::cleanup
