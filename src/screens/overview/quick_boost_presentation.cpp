/*
 * Turns Quick Boost's state and findings into the words, palette names and flags its screen shows,
 * as free functions that share only the separator and a tile table built once. QuickBoostHero::of
 * first folds the findings into FindingFacts, which set the card's colours in every state, then
 * picks the eyebrow, headline, subtitle, icon and primary action by state kind. The kind and
 * severity lookups feed both the hero and the findings rows. stateSummary and quickBoostAgentBrief
 * give the advisor the same state as text, and careConfirmation builds the question asked before a
 * clean from per-category selections.
 */
#include "screens/overview/quick_boost_presentation.h"

#include <QDateTime>

#include "cleanup/engine/cleanup_category.h"
#include "platform/counted_text.h"
#include "platform/date_time.h"
#include "platform/platform_words.h"
#include "screens/cleanup/hero_content.h"
#include "ui/kit/relative_date_formatter.h"

namespace ormelin::screens::overview {

namespace {

using Kind = QuickBoostState::Kind;

// A middle dot with a space on each side; it joins the hero's headline and subtitle parts, the
// findings summary and each confirmation line's count and size.
const QString separator = QStringLiteral(" \u00B7 ");

// Warning is tested before attention, so findings holding both read "needs attention", not "quick
// wins"; no findings at all read "looks healthy".
QString readyHeadline(const FindingFacts& facts)
{
    if (facts.warning)
        return QStringLiteral("Your ") + platform::platformWords().computer + QStringLiteral(" needs attention");
    if (facts.attention)
        return QStringLiteral("A few quick wins available");
    return QStringLiteral("Your ") + platform::platformWords().computer + QStringLiteral(" looks healthy");
}

}  // namespace

// Each flag is ORed over every finding, so one matching finding sets it and order does not matter.
// An empty list leaves all three false, which gives the accent, purple and indigo colours and a
// plain Rescan button.
FindingFacts FindingFacts::of(const std::vector<QuickBoostFinding>& findings)
{
    FindingFacts facts;
    for (const auto& finding : findings) {
        facts.warning = facts.warning || finding.severity == QuickBoostSeverity::warning;
        facts.attention = facts.attention || finding.severity == QuickBoostSeverity::attention;
        facts.actionable = facts.actionable || finding.actionable;
    }
    return facts;
}

// With no last scan the result is empty, and the ready subtitle then drops it rather than joining
// an empty part. Both time points go through the same conversion before the relative wording is
// formed.
QString lastScanText(std::optional<Clock::time_point> lastScanAt, Clock::time_point now)
{
    if (!lastScanAt)
        return {};
    return QStringLiteral("Scanned ") +
           ui::formatRelativeDate(platform::toUtcDateTime(*lastScanAt), platform::toUtcDateTime(now),
                                  ui::RelativeDateStyle::shortNumeric);
}

// Each finding gives "label metric", joined by the separator; no findings give an empty string,
// which the ready subtitle also drops.
QString findingsSummary(const std::vector<QuickBoostFinding>& findings)
{
    QStringList parts;
    for (const auto& finding : findings)
        parts << kindLabel(finding.kind) + QLatin1Char(' ') + finding.primaryMetric;
    return parts.join(separator);
}

ui::RemovalResult caredResult(const QuickBoostState& state)
{
    return screens::cleanup::removalResult(state.report());
}

QuickBoostHero QuickBoostHero::of(const QuickBoostState& state, std::optional<Clock::time_point> lastScanAt,
                                  const std::vector<QuickBoostFinding>& findings, Clock::time_point now,
                                  const FileByteCountText& fileText)
{
    // Example: one warning finding gives a red tint and a red-to-orange gradient; attention alone
    // gives orange and orange-to-pink; neither gives accent and purple-to-indigo.
    const auto facts = FindingFacts::of(findings);
    QuickBoostHero hero;
    // Colours follow the findings alone, in every state.
    hero.tint = facts.warning ? QStringLiteral("red") : facts.attention ? QStringLiteral("orange") : QStringLiteral("accent");
    hero.gradientStart = facts.warning ? QStringLiteral("red") : facts.attention ? QStringLiteral("orange") : QStringLiteral("purple");
    hero.gradientEnd = facts.warning ? QStringLiteral("orange") : facts.attention ? QStringLiteral("pink") : QStringLiteral("indigo");
    // The default action; scanning and caring replace it with none, and ready replaces it with
    // careAll only when a finding is actionable. Cared, error and idle keep it.
    hero.primaryAction = HeroAction::resetAndScan;

    switch (state.kind) {
    case Kind::scanning:
        hero.eyebrow = QStringLiteral("Scanning");
        // The headline is the coordinator's own stage text.
        hero.headline = state.stage;
        hero.subtitle = QStringLiteral("Running Cleanup and Performance scans in parallel\u2026");
        hero.iconSymbol = QStringLiteral("magnifyingglass");
        hero.primaryTitle = QStringLiteral("Scanning\u2026");
        // busy together with action none is what the view model's primaryEnabled reads to refuse a
        // press.
        hero.busy = true;
        hero.primaryAction = HeroAction::none;
        break;
    case Kind::cared: {
        // What the cleans took, in the result words: moved to the Trash, or freed; what they
        // left, a move apart from a deletion.
        const auto result = caredResult(state);
        // Computed once for the "Done" and "Partly done" headlines; whyLeft is only shown when
        // items stayed.
        const QString taken = result.bytesText(fileText);
        const QString left = ui::keptTogether(QString::fromStdString(ormelin::cleanup::leftText(state.left)));
        const QString whyLeft = left + QStringLiteral(". The list below says why. You can run another scan any time.");
        // Three outcomes: nothing stayed; items stayed and nothing was taken; items stayed and
        // something was taken.
        if (state.left.empty()) {
            hero.eyebrow = QStringLiteral("Done");
            // The item count is appended when items were fixed, or when the result is empty, so a
            // clean that took nothing still states a count.
            hero.headline = taken;
            // Bytes freed without a whole item (what other programs keep in a Trash folder)
            // are no items addressed.
            if (state.fixedItems > 0 || result.isEmpty())
                hero.headline += separator + ui::keptTogether(platform::countedText(state.fixedItems, "item", "items")) +
                                 QStringLiteral(" addressed");
            hero.subtitle = QStringLiteral("You can run another scan any time.");
            hero.iconSymbol = QStringLiteral("checkmark.seal.fill");
        } else if (result.isEmpty()) {
            // Nothing was moved or freed: no seal of success, and the one wording for
            // nothing, as Deep Clean says of the same clean.
            hero.eyebrow = QStringLiteral("Nothing cleaned");
            // The shared wording for an empty result, so the headline matches what the result type
            // itself says.
            hero.headline = ui::RemovalResult::nothingText;
            hero.subtitle = whyLeft;
            hero.iconSymbol = QStringLiteral("exclamationmark.triangle");
        } else {
            // Not plain "Done": the headline keeps to the figures, what stayed is counted
            // beneath it and listed under the card.
            hero.eyebrow = QStringLiteral("Partly done");
            hero.headline = taken;
            hero.subtitle = whyLeft;
            hero.iconSymbol = QStringLiteral("checkmark.seal");
        }
        // Every cared outcome offers Rescan, and its action stays resetAndScan.
        hero.primaryTitle = QStringLiteral("Rescan");
        break;
    }
    case Kind::error:
        hero.eyebrow = QStringLiteral("Error");
        // The headline is the coordinator's error message as given.
        hero.headline = state.message;
        hero.subtitle = QStringLiteral("Tap Try again to retry.");
        hero.iconSymbol = QStringLiteral("exclamationmark.triangle");
        hero.primaryTitle = QStringLiteral("Try again");
        break;
    case Kind::idle:
        hero.eyebrow = QStringLiteral("Get Started");
        hero.headline = QStringLiteral("Run a complete scan");
        hero.subtitle = QStringLiteral("Junk \u00B7 Performance \u00B7 Hygiene \u2014 checked together in one pass.");
        hero.iconSymbol = QStringLiteral("sparkles");
        hero.primaryTitle = QStringLiteral("Quick Scan");
        break;
    // The subtitle keeps only the non-empty parts: with findings and no last scan it is just the
    // summary, and with neither it is empty.
    case Kind::ready: {
        hero.eyebrow = QStringLiteral("Last scan");
        hero.headline = readyHeadline(facts);
        QStringList parts;
        for (const auto& part : {findingsSummary(findings), lastScanText(lastScanAt, now)})
            if (!part.isEmpty())
                parts << part;
        hero.subtitle = parts.join(separator);
        hero.iconSymbol = QStringLiteral("sparkles");
        // An actionable finding switches the button to Care with careAll and adds a secondary
        // Rescan; without one the button is Rescan with resetAndScan and no secondary.
        hero.primaryTitle = facts.actionable ? QStringLiteral("Care") : QStringLiteral("Rescan");
        if (facts.actionable)
            hero.primaryAction = HeroAction::careAll;
        hero.showsSecondaryRescan = facts.actionable;
        break;
    }
    case Kind::caring:
        hero.eyebrow = QStringLiteral("Caring");
        hero.headline = QStringLiteral("Applying fixes\u2026");
        hero.subtitle = QStringLiteral("Cleaning selected junk and freeing memory.");
        hero.iconSymbol = QStringLiteral("wand.and.sparkles");
        hero.primaryTitle = QStringLiteral("Caring\u2026");
        hero.busy = true;
        hero.primaryAction = HeroAction::none;
        break;
    }
    return hero;
}

// Cared adds the left text only when items stayed. The final empty return is reached only for a
// value outside the listed kinds.
QString stateSummary(const QuickBoostState& state, const FileByteCountText& fileText)
{
    switch (state.kind) {
    case Kind::scanning:
        return QStringLiteral("scanning (") + state.stage + QLatin1Char(')');
    case Kind::cared:
        return QStringLiteral("cared, ") + caredResult(state).bytesText(fileText) +
               (state.left.empty() ? QString()
                                   : QStringLiteral(", ") + QString::fromStdString(ormelin::cleanup::leftText(state.left)));
    case Kind::error:
        return QStringLiteral("error: ") + state.message;
    case Kind::idle:
        return QStringLiteral("idle");
    case Kind::ready:
        return QStringLiteral("scan complete");
    case Kind::caring:
        return QStringLiteral("applying care actions");
    }
    return {};
}

// Findings are written as "label = metric" joined by "; ", unlike the hero's summary; with no
// findings the last line ends after "Findings: ".
QString quickBoostAgentBrief(const QuickBoostState& state, const std::vector<QuickBoostFinding>& findings,
                             const FileByteCountText& fileText)
{
    QStringList parts;
    for (const auto& finding : findings)
        parts << kindLabel(finding.kind) + QStringLiteral(" = ") + finding.primaryMetric;
    return QStringLiteral("Module: Quick Boost \u2014 umbrella scan dashboard.\nState: ") + stateSummary(state, fileText) +
           QStringLiteral("\nFindings: ") + parts.join(QStringLiteral("; "));
}

// A value outside the three kinds gives an empty label.
QString kindLabel(QuickBoostFindingKind kind)
{
    switch (kind) {
    case QuickBoostFindingKind::junk:
        return QStringLiteral("Junk");
    case QuickBoostFindingKind::performance:
        return QStringLiteral("Performance");
    case QuickBoostFindingKind::hygiene:
        return QStringLiteral("Hygiene");
    }
    return {};
}

// Same fallback as kindLabel: an empty symbol name.
QString kindSymbol(QuickBoostFindingKind kind)
{
    switch (kind) {
    case QuickBoostFindingKind::junk:
        return QStringLiteral("trash");
    case QuickBoostFindingKind::performance:
        return QStringLiteral("speedometer");
    case QuickBoostFindingKind::hygiene:
        return QStringLiteral("lock.shield");
    }
    return {};
}

// An unknown severity gives no colour name.
QString severityColor(QuickBoostSeverity severity)
{
    switch (severity) {
    case QuickBoostSeverity::ok:
        return QStringLiteral("green");
    case QuickBoostSeverity::attention:
        return QStringLiteral("orange");
    case QuickBoostSeverity::warning:
        return QStringLiteral("red");
    }
    return {};
}

// An ok finding has no badge; the findings model's hasBadge role tests this emptiness.
QString severityBadge(QuickBoostSeverity severity)
{
    switch (severity) {
    case QuickBoostSeverity::ok:
        return {};
    case QuickBoostSeverity::attention:
        return QStringLiteral("Heads up");
    case QuickBoostSeverity::warning:
        return QStringLiteral("Action");
    }
    return {};
}

// Everything that is not junk, hygiene included, leads to Tune Up.
QString reviewModule(QuickBoostFindingKind kind)
{
    return kind == QuickBoostFindingKind::junk ? QStringLiteral("Deep Clean") : QStringLiteral("Tune Up");
}

// Unknown kinds fall back to care.
FindingAction findingAction(QuickBoostFindingKind kind)
{
    switch (kind) {
    case QuickBoostFindingKind::junk:
        return FindingAction::confirmClean;
    case QuickBoostFindingKind::performance:
        return FindingAction::care;
    case QuickBoostFindingKind::hygiene:
        return FindingAction::openLaunchAgents;
    }
    return FindingAction::care;
}

// The order of checks matters: a running care of this finding disables both buttons, even for
// hygiene; hygiene then keeps both enabled whatever the state; other kinds lose the action during
// a check or care-all. Example: performance, not caring, state ready, cleaning true gives both
// enabled; junk in the same case loses its action.
FindingButtons findingButtons(QuickBoostFindingKind kind, bool caring, QuickBoostState::Kind state, bool cleaning)
{
    if (caring)
        return {.openEnabled = false, .actionEnabled = false};
    if (kind == QuickBoostFindingKind::hygiene)
        return {};
    if (state == Kind::caring || state == Kind::scanning)
        return {.openEnabled = true, .actionEnabled = false};
    return {.openEnabled = true, .actionEnabled = !(kind == QuickBoostFindingKind::junk && cleaning)};
}

// Built on the first call and kept for the program's life. Each tile's delay is its index times
// 0.035 s, so the ninth appears after 0.28 s. Titles are also the navigation targets openTile
// emits.
const std::array<ModuleTile, 9>& moduleTiles()
{
    static const std::array<ModuleTile, 9> tiles = [] {
        const std::array<std::array<const char*, 3>, 9> table = {{
            {"Quick Boost", "bolt.fill", "purple"},
            {"Deep Clean", "sparkles", "green"},
            {"Tune Up", "speedometer", "orange"},
            {"Apps", "square.grid.2x2.fill", "pink"},
            {"Stash", "shippingbox.fill", "brown"},
            {"Disk Map", "internaldrive.fill", "indigo"},
            {"Toolkit", "wrench.and.screwdriver.fill", "gray"},
            {"AI Assistant", "wand.and.sparkles", "mint"},
            {"Dashboard", "chart.bar.fill", "teal"},
        }};
        std::array<ModuleTile, 9> out;
        for (std::size_t i = 0; i < table.size(); ++i)
            out[i] = ModuleTile{QString::fromUtf8(table[i][0]), QString::fromUtf8(table[i][1]),
                                QString::fromUtf8(table[i][2]), double(i) * 0.035};
        return out;
    }();
    return tiles;
}

}  // namespace ormelin::screens::overview

namespace ormelin::screens::overview {

// Categories with no selected bytes are skipped outright, their items included; the Total line
// sums only the kept ones and appears only if one was kept. Example: two categories of 3 items and
// 2 items give their two lines plus "Total" with 5 items and their summed size.
ui::Confirmation careConfirmation(CareScope scope, const std::vector<SelectedCategory>& selected,
                                  const FileByteCountText& fileText)
{
    ui::Confirmation confirmation;
    std::int64_t total = 0;
    std::int64_t items = 0;
    QStringList forGood;  // the categories whose clean deletes for good
    const auto itemsAndSize = [&fileText](std::int64_t count, std::int64_t bytes) {
        return platform::countedText(count, "item", "items") + separator + fileText(bytes);
    };
    for (const auto& entry : selected) {
        if (entry.selectedBytes <= 0)
            continue;
        total += entry.selectedBytes;
        items += entry.selectedItems;
        const QString title = QString::fromUtf8(ormelin::cleanup::title(entry.category));
        if (ormelin::cleanup::describe(entry.category).deletesForGood())
            forGood << title;
        confirmation.lines.push_back({.label = title,
                                      .value = itemsAndSize(entry.selectedItems, entry.selectedBytes)});
    }
    const bool nothing = confirmation.lines.empty();
    if (!nothing)
        confirmation.lines.push_back({.label = QStringLiteral("Total"), .value = itemsAndSize(items, total)});
    // Destructive as soon as any kept category deletes for good; with categories A and B doing so
    // the note reads " What the A and B hold is deleted for good."
    confirmation.destructive = !forGood.isEmpty();
    const QString trashNote = forGood.isEmpty() ? QString()
                                                : QStringLiteral(" What the ") + forGood.join(QStringLiteral(" and "))
                                                      + QStringLiteral(" hold is deleted for good.");

    // Care-all also frees memory, so its nothing-selected message still promises that; with
    // nothing selected neither scope adds the note.
    if (scope == CareScope::all) {
        confirmation.title = QStringLiteral("Apply all fixes?");
        confirmation.message = nothing ? QStringLiteral("No junk is selected to clean; Quick Boost frees up memory.")
                                       : QStringLiteral("Quick Boost moves the selected junk to the Trash and frees up "
                                                        "memory.") + trashNote;
        confirmation.confirmText = QStringLiteral("Care");
    } else {
        confirmation.title = QStringLiteral("Clean junk files?");
        confirmation.message = nothing ? QStringLiteral("No junk is selected to clean.")
                                       : QStringLiteral("The selected junk is moved to the Trash.") + trashNote;
        confirmation.confirmText = QStringLiteral("Clean");
    }
    return confirmation;
}

}  // namespace ormelin::screens::overview
