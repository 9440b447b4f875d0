// One word for what happened, by outcome, for every module that moves or removes: what its
// screen shows, what a screen reader hears and what the Dashboard's record says of the same
// action carry the same words and the same figures. Bytes that went to the Trash are "moved
// to the Trash" (they are still on the disk), bytes that left it are "freed"; nothing in the
// Trash is called freed or reclaimed, and a clean that took nothing is no success.
#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

#include "app/dashboard_recording.h"
#include "platform/counted_text.h"
#include "screens/apps/removal_texts.h"
#include "screens/cleanup/hero_content.h"
#include "screens/overview/quick_boost_presentation.h"
#include "screens/storage/disk_map_byte_formatter.h"
#include "screens/storage/trash_move_outcome.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::app {
namespace {

// What one action did: items and bytes moved to the Trash, removed for good, left where
// they were.
struct Outcome {
    const char* name;
    int moved = 0;
    std::int64_t movedBytes = 0;
    int freed = 0;
    std::int64_t freedBytes = 0;
    int left = 0;

    // Bytes freed without a whole item (another program's leftovers in a Trash folder) are
    // something taken too.
    bool tookSomething() const { return moved + freed > 0 || movedBytes + freedBytes > 0; }
    ui::RemovalResult result() const
    {
        return {.movedCount = moved, .movedBytes = movedBytes, .freedCount = freed, .freedBytes = freedBytes};
    }
};

const Outcome outcomes[] = {
    {.name = "moved only", .moved = 3, .movedBytes = 2'000'000},
    {.name = "deleted for good only", .freed = 2, .freedBytes = 303'000},
    {.name = "both", .moved = 3, .movedBytes = 2'000'000, .freed = 1, .freedBytes = 303'000},
    {.name = "nothing moved", .left = 2},
    {.name = "some left", .moved = 3, .movedBytes = 2'000'000, .left = 1},
    // Every Trash entry stayed, but what other programs keep in the Trash folder went.
    {.name = "only bytes freed, items left", .freedBytes = 8'192, .left = 2},
    {.name = "both, items left", .moved = 3, .movedBytes = 2'000'000, .freed = 1, .freedBytes = 303'000, .left = 2},
};

// What a module shows and says after the action, and the record's entry of it (none when the
// record takes none).
struct Said {
    QStringList shown;
    QString spoken;
    std::optional<QString> recorded;
};

// A text as its words read: a figure's no-break space (which keeps it with its unit on
// screen) is a space.
QString words(QString text)
{
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// The figures as the result words put them: "2 MB moved to the Trash", "303 KB freed".
QStringList figures(const Outcome& outcome)
{
    QStringList phrases;
    for (const auto& figure : outcome.result().figures())
        phrases << words(ui::figureText(figure));
    return phrases;
}

// The text with every true figure (and the words for none) taken out: what is left may not
// call anything freed or reclaimed.
QString withoutFigures(QString text, const QStringList& phrases)
{
    for (const auto& phrase : phrases)
        text.remove(phrase);
    return text.remove(ui::RemovalResult::nothingText);
}

void expectOneWord(const char* module, const Outcome& outcome, const Said& said)
{
    SCOPED_TRACE(std::string(module) + ", " + outcome.name);
    const QString shown = words(said.shown.join(QLatin1Char('\n')));
    const QString spoken = words(said.spoken);
    const std::optional<QString> recorded =
        said.recorded ? std::optional<QString>(words(*said.recorded)) : std::nullopt;
    const auto phrases = figures(outcome);
    for (const auto& phrase : phrases) {
        EXPECT_TRUE(shown.contains(phrase)) << phrase.toStdString() << " not in: " << shown.toStdString();
        EXPECT_TRUE(spoken.contains(phrase)) << phrase.toStdString() << " not in: " << spoken.toStdString();
        if (recorded)
            EXPECT_TRUE(recorded->contains(phrase)) << phrase.toStdString() << " not in: " << recorded->toStdString();
    }
    for (const QString& text : {shown, spoken, recorded.value_or(QString())}) {
        const QString rest = withoutFigures(text, phrases).toLower();
        EXPECT_FALSE(rest.contains("freed")) << text.toStdString();
        EXPECT_FALSE(rest.contains("reclaim")) << text.toStdString();
        if (!outcome.tookSomething())
            EXPECT_FALSE(rest.contains("partly")) << text.toStdString();
    }
    // The record has the action exactly when it took something, with as many items.
    EXPECT_EQ(recorded.has_value(), outcome.tookSomething());
    // A count of items only when whole items went.
    if (recorded && QString::fromUtf8(module).startsWith("Apps uninstall") == false) {
        if (outcome.moved + outcome.freed > 0)
            EXPECT_TRUE(recorded->startsWith(platform::countedText(outcome.moved + outcome.freed, "item", "items") +
                                             QStringLiteral(" \u00B7 ")))
                << recorded->toStdString();
        else
            EXPECT_EQ(*recorded, phrases.join(QStringLiteral(" \u00B7 ")));
    }
    // What took something is never told as nothing.
    if (outcome.tookSomething())
        for (const QString& text : {shown, spoken, recorded.value_or(QString())}) {
            EXPECT_FALSE(text.contains(ui::RemovalResult::nothingText)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Nothing cleaned"), Qt::CaseInsensitive)) << text.toStdString();
        }
    // An action that took nothing says so in the one wording for nothing (an app report in
    // its title: "Nothing was uninstalled"), and what it could not do.
    if (!outcome.tookSomething()) {
        EXPECT_TRUE(shown.contains(ui::RemovalResult::nothingText)) << shown.toStdString();
        EXPECT_TRUE(spoken.contains(ui::RemovalResult::nothingText) || spoken.startsWith("Nothing was"))
            << spoken.toStdString();
        EXPECT_TRUE(shown.contains("could not be moved") || shown.contains("couldn't be moved") ||
                    shown.contains("Could not be"))
            << shown.toStdString();
    }
}

cleanup::CleanReport cleanReport(const Outcome& o)
{
    cleanup::CleanReport report{.reclaimedBytes = o.movedBytes + o.freedBytes,
                                .itemCount = o.moved + o.freed,
                                .deletedBytes = o.freedBytes,
                                .deletedCount = o.freed};
    for (int i = 0; i < o.left; ++i)
        report.left.push_back({"left" + std::to_string(i), "\u201Cleft\u201D changed since the scan."});
    return report;
}

std::optional<QString> recordedIf(bool taken, const DashboardRecording::Activity& activity)
{
    return taken ? std::optional<QString>(activity.detail) : std::nullopt;
}

TEST(ResultWords, DeepCleansCardAndTheRecordSayTheSame)
{
    for (const auto& o : outcomes) {
        const auto report = cleanReport(o);
        const auto hero = screens::cleanup::heroContent(cleanup::CleanupState::Cleaned{report}, 0);
        // A figure that counts up, or the words for nothing.
        const QString figure =
            hero.figure == screens::cleanup::HeroContent::Figure::countUp
                ? QStringList{hero.figureLeading, ui::formatByteCount(hero.figureValue), hero.figureTrailing}.join(' ').trimmed()
                : hero.figureText;
        expectOneWord("Deep Clean", o,
                      {.shown = {hero.title, figure, hero.subtitle.value_or(QString())},
                       .spoken = screens::cleanup::spokenOutcome(hero),
                       .recorded = recordedIf(DashboardRecording::records(report),
                                              DashboardRecording::deepCleanActivity(report))});
    }
}

TEST(ResultWords, QuickBoostsCardAndTheRecordSayTheSame)
{
    for (const auto& o : outcomes) {
        const auto report = cleanReport(o);
        const auto hero = screens::overview::QuickBoostHero::of(system::QuickBoostState::cared(report), std::nullopt,
                                                                 {}, std::chrono::system_clock::now(),
                                                                 ui::RemovalResult::fileBytes);
        expectOneWord("Quick Boost", o,
                      {.shown = {hero.eyebrow, hero.headline, hero.subtitle},
                       .spoken = ui::spokenSentences({hero.eyebrow, hero.headline, hero.subtitle}),
                       .recorded = recordedIf(DashboardRecording::records(report),
                                              DashboardRecording::quickBoostActivity(report))});
        // No seal of success when nothing was taken.
        if (!o.tookSomething())
            EXPECT_NE(hero.iconSymbol.left(std::string_view("checkmark").size()), "checkmark") << o.name;
    }
}

// Stash and Disk Map only move to the Trash: their outcomes without a removal for good.
TEST(ResultWords, TheStorageScreensAndTheRecordSayTheSame)
{
    using screens::storage::TrashMoveOutcome;
    for (const auto& o : outcomes) {
        if (o.freed > 0 || o.freedBytes > 0)
            continue;
        const TrashMoveOutcome::Report report{.done = o.moved + o.left,
                                              .total = o.moved + o.left,
                                              .freedBytes = o.movedBytes,
                                              .failed = o.left,
                                              .failureLines = QStringList(o.left, QStringLiteral("x: it changed."))};
        const auto stash = TrashMoveOutcome::of(report, ui::RemovalResult::fileBytes);
        expectOneWord("Stash", o,
                      {.shown = {stash.freedText, stash.failureTitle},
                       .spoken = stash.spokenText,
                       .recorded = recordedIf(o.moved > 0, DashboardRecording::stashActivity(o.movedBytes, o.moved))});
        const auto map = TrashMoveOutcome::of(report, screens::storage::diskMapByteFormatter);
        expectOneWord("Disk Map", o,
                      {.shown = {map.freedText, map.failureTitle},
                       .spoken = map.spokenText,
                       .recorded = recordedIf(o.moved > 0, DashboardRecording::diskMapActivity(o.movedBytes, o.moved))});
    }
}

TEST(ResultWords, TheAppsReportAndTheRecordSayTheSame)
{
    using ormelin::apps::RemovalOutcome;
    for (const auto& o : outcomes) {
        // Bytes freed without an item are a Trash folder's alone.
        if (o.freed == 0 && o.freedBytes > 0)
            continue;
        // An uninstall: the app's bundle and leftovers to the Trash, a package removed for good.
        RemovalOutcome uninstall{.kind = RemovalOutcome::Kind::uninstall,
                                 .freedBytes = o.movedBytes + o.freedBytes,
                                 .movedCount = o.tookSomething() ? 1 : 0,
                                 .removedBytes = o.freedBytes,
                                 .trashedItems = o.moved,
                                 .removedItems = o.freed};
        for (int i = 0; i < o.left; ++i)
            uninstall.failures.push_back({QStringLiteral("Editor"), QStringLiteral("Editor was not removed."), true});
        const auto texts = screens::apps::reportTexts(uninstall);
        const QStringList names = o.tookSomething() ? QStringList{QStringLiteral("Editor")} : QStringList{};
        expectOneWord("Apps uninstall", o,
                      {.shown = {texts.title, texts.freedText,
                                 o.left > 0 ? QStringLiteral("Could not be uninstalled:") : QString()},
                       .spoken = ui::spokenSentences({texts.title, texts.freedText}),
                       .recorded = recordedIf(
                           DashboardRecording::records(screens::apps::removalResult(uninstall), names),
                           DashboardRecording::uninstallActivity(screens::apps::removalResult(uninstall), names))});
        if (o.freed > 0)
            continue;
        // A move of leftovers: to the Trash only.
        RemovalOutcome leftovers{.kind = RemovalOutcome::Kind::moveLeftovers,
                                 .freedBytes = o.movedBytes,
                                 .movedCount = o.moved,
                                 .trashedItems = o.moved};
        for (int i = 0; i < o.left; ++i)
            leftovers.failures.push_back({QStringLiteral("com.gone"), QStringLiteral("It changed.")});
        const auto moved = screens::apps::reportTexts(leftovers);
        expectOneWord("Apps leftovers", o,
                      {.shown = {moved.title, moved.freedText,
                                 o.left > 0 ? QStringLiteral("Could not be moved to the Trash:") : QString()},
                       .spoken = ui::spokenSentences({moved.title, moved.freedText}),
                       .recorded = recordedIf(o.moved > 0, DashboardRecording::orphansActivity(o.movedBytes, o.moved))});
    }
}

// An uninstall that kept its app (an AppImage that could not be moved) but moved the app's
// leftovers: the report says what moved, and so does the record, under the report's title.
TEST(ResultWords, AnUninstallThatKeptItsAppButMovedLeftoversIsRecorded)
{
    using ormelin::apps::RemovalOutcome;
    const Outcome kept{.name = "app kept, leftovers moved", .moved = 3, .movedBytes = 1'300'000, .left = 1};
    const RemovalOutcome uninstall{
        .kind = RemovalOutcome::Kind::uninstall,
        .freedBytes = kept.movedBytes,
        .movedCount = 0,
        .failures = {{QStringLiteral("Editor"), QStringLiteral("Editor was not moved: it is marked immutable."), true}},
        .trashedItems = kept.moved};
    const auto texts = screens::apps::reportTexts(uninstall);
    const auto result = screens::apps::removalResult(uninstall);
    const auto activity = DashboardRecording::uninstallActivity(result, {});
    expectOneWord("Apps uninstall", kept,
                  {.shown = {texts.title, texts.freedText, QStringLiteral("Could not be uninstalled:")},
                   .spoken = ui::spokenSentences({texts.title, texts.freedText}),
                   .recorded = recordedIf(DashboardRecording::records(result, {}), activity)});
    EXPECT_EQ(activity.title, texts.title);
    EXPECT_EQ(words(activity.detail), words(texts.freedText));
}

}  // namespace
}  // namespace ormelin::app
