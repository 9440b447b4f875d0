#pragma once

#include <cstdint>

#include <QList>
#include <QObject>
#include <QString>

#include "storage/clutter_category.h"

namespace ormelin::screens::storage {

// The Stash screens' fixed words.
struct StashTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString heroEyebrow MEMBER heroEyebrow)
    Q_PROPERTY(QString heroTitle MEMBER heroTitle)
    Q_PROPERTY(QString heroBlurb MEMBER heroBlurb)
    Q_PROPERTY(QString runFullScan MEMBER runFullScan)
    Q_PROPERTY(QString sectionTitle MEMBER sectionTitle)
    Q_PROPERTY(QString scan MEMBER scan)
    Q_PROPERTY(QString scanNow MEMBER scanNow)
    Q_PROPERTY(QString rescan MEMBER rescan)
    Q_PROPERTY(QString scanning MEMBER scanning)
    Q_PROPERTY(QString back MEMBER back)
    Q_PROPERTY(QString cancel MEMBER cancel)
    Q_PROPERTY(QString idleTitle MEMBER idleTitle)
    Q_PROPERTY(QString searchPlaceholder MEMBER searchPlaceholder)
    Q_PROPERTY(QString searchName MEMBER searchName)
    Q_PROPERTY(QString listName MEMBER listName)
    Q_PROPERTY(QString smartSelect MEMBER smartSelect)

public:
    QString title;
    QString heroEyebrow;
    QString heroTitle;
    QString heroBlurb;
    QString runFullScan;   // the hero's button
    QString sectionTitle;  // above the category rows
    QString scan;          // a category row's capsule
    QString scanNow;
    QString rescan;
    QString scanning;      // the scan button while the finders run
    QString back;
    QString cancel;
    QString idleTitle;
    QString searchPlaceholder;
    QString searchName;    // the search field, for assistive tools
    QString listName;      // the item list, for assistive tools
    QString smartSelect;
};
StashTexts stashTexts();

// What one category's finder found, as the words after a full scan count it.
struct StashFinding {
    ormelin::storage::ClutterCategory category = ormelin::storage::ClutterCategory::largeFiles;
    std::int64_t count = 0;
    QString bytesText;  // what the items take, formatted
};
// What a full scan found, every category in the order given: "Found 4 duplicates (12 MB),
// 1 download (3 MB); no large files, no similar images.", or "Nothing found: no large files,
// no duplicates, no similar images, no downloads." Each category is counted in the lower-case
// words of its title.
QString fullScanText(const QList<StashFinding>& findings);

// A large card of the home page: what it says and the category it opens.
struct StashFeaturedCard {
    Q_GADGET
    Q_PROPERTY(ormelin::storage::ClutterCategory category MEMBER category)
    Q_PROPERTY(QString eyebrow MEMBER eyebrow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString blurb MEMBER blurb)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tint MEMBER tint)

public:
    ormelin::storage::ClutterCategory category = ormelin::storage::ClutterCategory::largeFiles;
    QString eyebrow;
    QString title;
    QString blurb;
    QString symbol;
    QString tint;  // a palette colour name

    friend bool operator==(const StashFeaturedCard&, const StashFeaturedCard&) = default;
};
// "Slim your drive" (large files) and "Find duplicate files", in that order.
QList<StashFeaturedCard> stashFeaturedCards();

// A chip of the detail's category bar: the category, whether it is on screen, and how many
// items its finder found ("" before it has found any).
struct StashChip {
    Q_GADGET
    Q_PROPERTY(ormelin::storage::ClutterCategory category MEMBER category)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent)
    Q_PROPERTY(QString badge MEMBER badge)

public:
    ormelin::storage::ClutterCategory category = ormelin::storage::ClutterCategory::largeFiles;
    QString title;
    QString symbol;
    bool isCurrent = false;
    QString badge;

    friend bool operator==(const StashChip&, const StashChip&) = default;
};

}  // namespace ormelin::screens::storage
