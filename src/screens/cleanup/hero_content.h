#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "cleanup/engine/cleanup_state.h"
#include "screens/cleanup/category_presentation.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupState;
using ormelin::cleanup::ScanProgress;

// The overview's hero card for one state of the Deep Clean state holder.
struct HeroContent {
    // The big line: a plain text, or a byte count that counts up with a text before or after it.
    enum class Figure { text, countUp };
    // What the primary button does.
    enum class PrimaryAction { none, scan, cleanAll };

    QString symbol;
    QString title;                    // shown in capitals
    Tint gradientStart;
    Tint gradientEnd;
    std::optional<QString> subtitle;
    Figure figure = Figure::text;
    QString figureText;               // Figure::text
    QString figureLeading;            // Figure::countUp: before the count, or empty
    QString figureTrailing;           // Figure::countUp: after the count ("of junk found", "moved to the Trash") or empty
    std::int64_t figureValue = 0;     // Figure::countUp
    std::optional<QString> primaryButton;  // its label
    QString busyButton;               // while a scan or a clean runs: the busy button's label
    PrimaryAction primaryAction = PrimaryAction::none;
    bool showsReview = false;         // "Review" next to the primary button
    bool scanning = false;
    bool sparkles = false;            // a clean took something: the card plays its sparkle burst
};

// `totalFound` is the state holder's total found (0 outside ready).
HeroContent heroContent(const CleanupState& state, std::int64_t totalFound);

// What a screen reader says when a scan or a clean ends: the card's title, its figure and
// its subtitle ("Ready to clean. 1.2 GB of junk found. Across 7 categories."); after an
// error, what to do.
QString spokenOutcome(const HeroContent& hero);

// What a clean did to the disk: the items it moved to the Trash and the Trash entries it
// removed for good (freed), in the result words every screen and the record use.
ui::RemovalResult removalResult(const ormelin::cleanup::CleanReport& report);

// Under "Done", the thanks; under "Partly done", how many items the clean took (when it took
// whole items, not only bytes) and how many it could not move or delete; under "Nothing
// cleaned" (nothing moved or freed), how many it could not move or delete (or that what was
// selected was gone already).
QString cleanedSubtitle(const ormelin::cleanup::CleanReport& report);

// categoriesScanned / totalCategories; 0 when there are no categories.
double scanFraction(const ScanProgress& progress);
// The fraction as a whole percentage, halves away from zero: "0%", "43%".
QString percentText(double fraction);
// "Scanning System Junk · 1/4": the category being scanned and the counter from 1.
QString scanningSubtitle(const ScanProgress& progress);

}  // namespace ormelin::screens::cleanup
