/*
 * Turns each phase of the Deep Clean state holder into the overview's hero card, plus the words
 * around a finished clean. heroContent switches on the phase and fills one HeroContent; it uses
 * removalResult and cleanedSubtitle for a finished clean and scanningSubtitle during a scan.
 * spokenOutcome reads a filled card back as sentences for a screen reader. The remaining helpers
 * turn scan progress into a fraction, a percentage and a counter.
 */
#include "screens/cleanup/hero_content.h"

#include <cmath>

#include "platform/counted_text.h"
#include "platform/platform_words.h"
#include "screens/cleanup/junk_results.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::cleanup {

namespace {

using PrimaryAction = HeroContent::PrimaryAction;

// Sets the action and its label together, as the pair the primary button reads.
void offer(HeroContent& hero, PrimaryAction action, const QString& label)
{
    hero.primaryAction = action;
    hero.primaryButton = label;
}

// With nothing found, after a clean or a failure, the way on is another scan.
void scanAgain(HeroContent& hero)
{
    offer(hero, PrimaryAction::scan, QStringLiteral("Scan again"));
}

}  // namespace

// Starts from HeroContent's defaults (text figure, no action, no subtitle), so each phase fills
// only what it shows. Scanning and cleaning leave primaryAction at none and show busyButton
// instead.
HeroContent heroContent(const CleanupState& state, std::int64_t totalFound)
{
    HeroContent hero;
    using Phase = CleanupState::Phase;
    switch (state.phase()) {
    case Phase::scanning:
        hero.symbol = "magnifyingglass";
        hero.title = "Scanning";
        hero.gradientStart = {"blue", 0.85};
        hero.gradientEnd = {"cyan", 0.85};
        hero.subtitle = scanningSubtitle(state.as<CleanupState::Scanning>()->progress);
        hero.figureText = QString::fromUtf8("Looking for junk\u2026");
        hero.scanning = true;
        hero.busyButton = QString::fromUtf8("Scanning\u2026");
        break;
    case Phase::ready: {
        // The phase is ready, so readyResults finds the Ready alternative and results is not null
        // here.
        const auto* results = readyResults(state);
        hero.symbol = "shippingbox";
        hero.title = "Ready to clean";
        hero.gradientStart = {"orange", 0.9};
        hero.gradientEnd = {"pink", 0.85};
        // Counts categories, not items: three categories with results give "Across 3 categories."
        hero.subtitle = QStringLiteral("Across ") +
                        platform::countedText(std::int64_t(results->size()), "category", "categories") +
                        QLatin1Char('.');
        hero.figure = HeroContent::Figure::countUp;
        hero.figureValue = totalFound;
        hero.figureTrailing = "of junk found";
        // Empty results offer another scan and hide Review, since there is nothing to clean or
        // review.
        if (results->empty())
            scanAgain(hero);
        else
            offer(hero, PrimaryAction::cleanAll, QStringLiteral("Clean All"));
        hero.showsReview = !results->empty();
        break;
    }
    case Phase::cleaning:
        hero.symbol = "sparkles";
        hero.title = "Cleaning";
        hero.gradientStart = {"blue", 0.85};
        hero.gradientEnd = {"indigo", 0.85};
        hero.subtitle = QStringLiteral("Working safely. This usually takes a few seconds.");
        hero.figureText = QString::fromUtf8("Removing junk\u2026");
        hero.busyButton = QString::fromUtf8("Cleaning\u2026");
        break;
    case Phase::cleaned: {
        const auto& report = state.as<CleanupState::Cleaned>()->report;
        const auto result = removalResult(report);
        // Items that stayed make it no plain "Done", and a clean that neither moved nor
        // freed anything is not done at all: the notice below the card lists what stayed.
        if (result.isEmpty()) {
            hero.symbol = "exclamationmark.triangle";
            hero.title = "Nothing cleaned";
            hero.gradientStart = {"orange", 0.9};
            hero.gradientEnd = {"red", 0.9};
        } else {
            // Something was taken, so only the left list decides between full and partial success.
            const bool partly = !report.left.empty();
            hero.symbol = partly ? "checkmark.seal" : "checkmark.seal.fill";
            hero.title = partly ? "Partly done" : "Done";
            hero.gradientStart = partly ? Tint{"teal", 0.9} : Tint{"green", 0.9};
            hero.gradientEnd = partly ? Tint{"orange", 0.9} : Tint{"teal", 0.9};
            hero.sparkles = true;
        }
        hero.subtitle = cleanedSubtitle(report);
        // The result words: what went to the Trash counts up ("27.6 MB moved to the
        // Trash"), what left the disk is freed; a second part goes before the subtitle. A
        // clean that took nothing says so in the one wording for nothing.
        const auto figures = result.figures();
        // With no figures, the card shows bytesText as plain text instead of a count.
        if (figures.empty()) {
            hero.figureText = result.bytesText();
        } else {
            hero.figure = HeroContent::Figure::countUp;
            hero.figureValue = figures.front().bytes;
            hero.figureTrailing = figures.front().words;
        }
        // Only the first figure counts up. A second one goes in front of the subtitle, joined by "
        // · ".
        if (figures.size() > 1)
            hero.subtitle = ui::figureText(figures[1]) + QStringLiteral(" \u00B7 ") + *hero.subtitle;
        scanAgain(hero);
        break;
    }
    case Phase::error:
        hero.symbol = "exclamationmark.triangle";
        hero.title = "Error";
        hero.gradientStart = {"red", 0.9};
        hero.gradientEnd = {"orange", 0.9};
        // The engine's message passes through visibleMessage before it is shown as the figure
        // text.
        hero.figureText = ui::visibleMessage(QString::fromStdString(state.as<CleanupState::Error>()->message));
        scanAgain(hero);
        break;
    case Phase::idle:
        hero.symbol = "trash";
        hero.title = "Get Started";
        hero.gradientStart = {"blue", 0.9};
        hero.gradientEnd = {"indigo", 0.9};
        hero.subtitle = QString::fromUtf8(
            "Caches, logs, mail attachments and more \u2014 pick a category to review or just hit Scan.");
        // Ends with the platform's word for the computer, as the Done subtitle does.
        hero.figureText = QStringLiteral("Find junk on your ") + platform::platformWords().computer;
        offer(hero, PrimaryAction::scan, QStringLiteral("Scan"));
        break;
    }
    return hero;
}

QString spokenOutcome(const HeroContent& hero)
{
    // A text figure is spoken as it stands. A count-up figure is rebuilt from its non-empty parts,
    // with the byte count formatted as shown, e.g. "1.2 GB" and "of junk found" give "1.2 GB of
    // junk found".
    QString figure = hero.figureText;
    if (hero.figure == HeroContent::Figure::countUp) {
        QStringList parts;
        for (const QString& part : {hero.figureLeading, ui::formatByteCount(hero.figureValue), hero.figureTrailing})
            if (!part.isEmpty())
                parts << part;
        figure = parts.join(QLatin1Char(' '));
    }
    QStringList lines{hero.title, figure, hero.subtitle.value_or(QString())};
    // Only the Error card adds the retry hint, matched by its title. With the Scan again button
    // this appends "Choose Scan again to try again."
    if (hero.primaryButton && hero.title == QLatin1String("Error"))
        lines << QStringLiteral("Choose %1 to try again.").arg(*hero.primaryButton);
    return ui::spokenSentences(lines);
}

ui::RemovalResult removalResult(const ormelin::cleanup::CleanReport& report)
{
    // Trashed items count as moved; deleted Trash entries count as freed.
    return {.movedCount = report.trashedCount(),
            .movedBytes = report.trashedBytes(),
            .freedCount = report.deletedCount,
            .freedBytes = report.deletedBytes};
}

QString cleanedSubtitle(const ormelin::cleanup::CleanReport& report)
{
    // Built up front because two of the branches below end with it.
    const QString left = QString::fromStdString(ormelin::cleanup::leftText(report.left))
                         + QStringLiteral(": the list below says why.");
    // Nothing moved or freed: with nothing left either, the selection had vanished before the
    // clean; otherwise the left items explain why.
    if (removalResult(report).isEmpty())
        return report.left.empty() ? QStringLiteral("The selected items were no longer there.") : ui::keptTogether(left);
    if (report.left.empty())
        return QStringLiteral("Your ") + platform::platformWords().computer
               + QStringLiteral(" thanks you. Run another scan any time.");
    // Bytes freed without a whole item taken (what other programs keep in a Trash folder).
    if (report.itemCount == 0)
        return ui::keptTogether(left);
    // E.g. 5 items taken with some left gives "5 items taken care of · " followed by the left text
    // and its pointer to the list.
    return ui::keptTogether(platform::countedText(report.itemCount, "item", "items")
                            + QStringLiteral(" taken care of \u00B7 ") + left);
}

double scanFraction(const ScanProgress& progress)
{
    // Zero or negative totals return 0 instead of dividing; 3 of 4 categories scanned gives 0.75.
    if (progress.totalCategories <= 0)
        return 0.0;
    return double(progress.categoriesScanned) / double(progress.totalCategories);
}

QString percentText(double fraction)
{
    // Example: 0.125 becomes 12.5, which std::round takes to 13, giving "13%".
    return QStringLiteral("%1%").arg(static_cast<long long>(std::round(fraction * 100.0)));
}

QString scanningSubtitle(const ScanProgress& progress)
{
    // categoriesScanned counts finished categories, so the one in progress is one more: with 0 of
    // 4 done it reads "1/4".
    return QStringLiteral("Scanning %1 \u00B7 %2/%3")
        .arg(categoryTitle(progress.currentCategory))
        .arg(progress.categoriesScanned + 1)
        .arg(progress.totalCategories);
}

}  // namespace ormelin::screens::cleanup
