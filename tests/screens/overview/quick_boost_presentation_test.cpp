// The Quick Boost screen's decisions: the hero card for every state and set of findings,
// the state summary and the advisor's brief, the findings rows, where buttons lead, the
// question asked before a clean, and the module tiles.
#include <gtest/gtest.h>

#include "app/module.h"
#include "screens/overview/quick_boost_presentation.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using Severity = QuickBoostSeverity;
using FindingKind = QuickBoostFindingKind;

QString bytesText(std::int64_t bytes)
{
    return QStringLiteral("%1 B").arg(bytes);
}

// Builds a finding whose action label is Fix when it is actionable and an em dash when not. The
// metric defaults to M for cases where it is not shown.
QuickBoostFinding finding(FindingKind kind, Severity severity, bool actionable, const char* metric = "M")
{
    return QuickBoostFinding{.kind = kind,
                             .primaryMetric = QString::fromUtf8(metric),
                             .detail = QStringLiteral("detail"),
                             .actionable = actionable,
                             .actionLabel = actionable ? QStringLiteral("Fix") : QStringLiteral("\u2014"),
                             .severity = severity};
}

// A fixed "now", so that relative scan times such as 5 min. ago are computed against a known point
// and not the real clock.
const Clock::time_point now = Clock::time_point(std::chrono::seconds(1'900'000'000));

// With no findings and no scan time, each state alone decides the texts, icon, busy flag and
// primary action of the hero card.
TEST(QuickBoostHero, TextsAndControlsPerState)
{
    struct Case {
        const char* name;
        QuickBoostState state;
        const char* eyebrow;
        const char* headline;
        const char* subtitle;
        const char* symbol;
        const char* primary;
        bool busy;
        HeroAction action;
    };
    // The cared cases split the reclaimed bytes. Deleted bytes count as freed, and the rest count
    // as moved: 2134 reclaimed with 900 deleted reads "1234 B moved · 900 B freed". With nothing
    // left, the eyebrow is Done with the filled seal. When items are left, it is Partly done if
    // anything was reclaimed; with 0 reclaimed it becomes Nothing cleaned with a triangle. Left
    // entries marked `toDelete` are counted as "could not be deleted", and the rest as "could not
    // be moved".
    const Case cases[] = {
        {"idle", QuickBoostState::idle(), "Get Started", "Run a complete scan",
         "Junk \u00B7 Performance \u00B7 Hygiene \u2014 checked together in one pass.", "sparkles", "Quick Scan", false,
         HeroAction::resetAndScan},
        {"scanning shows its stage", QuickBoostState::scanning("Scanning junk files\u2026"), "Scanning",
         "Scanning junk files\u2026", "Running Cleanup and Performance scans in parallel\u2026", "magnifyingglass",
         "Scanning\u2026", true, HeroAction::none},
        {"caring", QuickBoostState::caring(), "Caring", "Applying fixes\u2026",
         "Cleaning selected junk and freeing memory.", "wand.and.sparkles", "Caring\u2026", true, HeroAction::none},
        // What went to the Trash is moved there, not freed; what left the disk is freed.
        {"cared", QuickBoostState::cared(1234, 7), "Done", "1234\u00A0B moved to the Trash \u00B7 7\u00A0items addressed",
         "You can run another scan any time.", "checkmark.seal.fill", "Rescan", false, HeroAction::resetAndScan},
        {"cared with one item", QuickBoostState::cared(1234, 1), "Done",
         "1234\u00A0B moved to the Trash \u00B7 1\u00A0item addressed", "You can run another scan any time.",
         "checkmark.seal.fill", "Rescan", false, HeroAction::resetAndScan},
        {"cared, a Trash emptied",
         QuickBoostState::cared({.reclaimedBytes = 900, .itemCount = 2, .deletedBytes = 900, .deletedCount = 2}),
         "Done", "900\u00A0B freed \u00B7 2\u00A0items addressed", "You can run another scan any time.", "checkmark.seal.fill",
         "Rescan", false, HeroAction::resetAndScan},
        {"cared, moved and a Trash emptied",
         QuickBoostState::cared({.reclaimedBytes = 2134, .itemCount = 8, .deletedBytes = 900, .deletedCount = 1}),
         "Done", "1234\u00A0B moved to the Trash \u00B7 900\u00A0B freed \u00B7 8\u00A0items addressed",
         "You can run another scan any time.", "checkmark.seal.fill", "Rescan", false, HeroAction::resetAndScan},
        {"cared with nothing", QuickBoostState::cared(0, 0), "Done",
         "Nothing was moved or freed \u00B7 0\u00A0items addressed", "You can run another scan any time.",
         "checkmark.seal.fill", "Rescan", false, HeroAction::resetAndScan},
        // Items that could not be moved: not plain "Done", and the list is under the card. The
        // headline keeps to the figures, what stayed is counted beneath it.
        {"cared, some items left",
         QuickBoostState::cared(74'200'000, 19, {{"Mail", "\u201CMail\u201D could not be moved."},
                                                 {"a.log", "\u201Ca.log\u201D changed since the scan."},
                                                 {"b.log", "\u201Cb.log\u201D changed since the scan."}}),
         "Partly done", "74200000\u00A0B moved to the Trash",
         "3\u00A0items could not be moved. The list below says why. You can run another scan any time.",
         "checkmark.seal", "Rescan", false, HeroAction::resetAndScan},
        {"cared, moved and freed, items left to move and to delete",
         QuickBoostState::cared({.reclaimedBytes = 2134, .itemCount = 8,
                                 .left = {{.name = "a.log", .reason = "no"},
                                          {.name = "x.png", .reason = "no", .toDelete = true}},
                                 .deletedBytes = 900, .deletedCount = 1}),
         "Partly done", "1234\u00A0B moved to the Trash \u00B7 900\u00A0B freed",
         "1\u00A0item could not be moved and 1\u00A0item could not be deleted. The list below says why. You can "
         "run another scan any time.",
         "checkmark.seal", "Rescan", false, HeroAction::resetAndScan},
        // Nothing could be taken: no seal of success, nothing "partly" done.
        {"cared, nothing taken",
         QuickBoostState::cared(0, 0, {{"a.log", "\u201Ca.log\u201D could not be moved."},
                                       {"b.log", "\u201Cb.log\u201D could not be moved."}}),
         "Nothing cleaned", "Nothing was moved or freed",
         "2\u00A0items could not be moved. The list below says why. You can run another scan any time.",
         "exclamationmark.triangle", "Rescan", false, HeroAction::resetAndScan},
        // Trash entries that were to be deleted and stay are no items that were not moved.
        {"cared, nothing taken, Trash entries kept",
         QuickBoostState::cared(0, 0, {{.name = "a.log", .reason = "\u201Ca.log\u201D could not be moved."},
                                       {.name = "x.png", .reason = "\u201Cx.png\u201D could not be deleted.",
                                        .toDelete = true},
                                       {.name = "y.png", .reason = "\u201Cy.png\u201D could not be deleted.",
                                        .toDelete = true}}),
         "Nothing cleaned", "Nothing was moved or freed",
         "1\u00A0item could not be moved and 2\u00A0items could not be deleted. The list below says why. You can run "
         "another scan any time.",
         "exclamationmark.triangle", "Rescan", false, HeroAction::resetAndScan},
        {"cared, some Trash entries kept",
         QuickBoostState::cared({.reclaimedBytes = 900, .itemCount = 2,
                                 .left = {{.name = "x.png", .reason = "no", .toDelete = true}},
                                 .deletedBytes = 900, .deletedCount = 2}),
         "Partly done", "900\u00A0B freed",
         "1\u00A0item could not be deleted. The list below says why. You can run another scan any time.",
         "checkmark.seal", "Rescan", false, HeroAction::resetAndScan},
        // Every Trash entry stayed, but what other programs keep in the Trash folder went:
        // freed, so something was done, and no item counts as addressed.
        {"cared, only bytes freed, Trash entries kept",
         QuickBoostState::cared({.reclaimedBytes = 8192,
                                 .left = {{.name = "x.png", .reason = "no", .toDelete = true}},
                                 .deletedBytes = 8192}),
         "Partly done", "8192\u00A0B freed",
         "1\u00A0item could not be deleted. The list below says why. You can run another scan any time.",
         "checkmark.seal", "Rescan", false, HeroAction::resetAndScan},
        {"cared, only bytes freed, nothing left",
         QuickBoostState::cared({.reclaimedBytes = 8192, .deletedBytes = 8192}), "Done", "8192\u00A0B freed",
         "You can run another scan any time.", "checkmark.seal.fill", "Rescan", false, HeroAction::resetAndScan},
        {"error shows its message", QuickBoostState::error("The scan failed."), "Error", "The scan failed.",
         "Tap Try again to retry.", "exclamationmark.triangle", "Try again", false, HeroAction::resetAndScan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No last scan time and no findings are passed, so nothing but the state feeds the hero.
        const auto hero = QuickBoostHero::of(c.state, std::nullopt, {}, now, bytesText);
        EXPECT_EQ(hero.eyebrow, QString::fromUtf8(c.eyebrow));
        EXPECT_EQ(hero.headline, QString::fromUtf8(c.headline));
        EXPECT_EQ(hero.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(hero.iconSymbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(hero.primaryTitle, QString::fromUtf8(c.primary));
        EXPECT_EQ(hero.busy, c.busy);
        EXPECT_EQ(hero.primaryAction, c.action);
        // With no findings, the secondary Rescan never appears, whatever the state.
        EXPECT_FALSE(hero.showsSecondaryRescan);
        // Without findings the colours are the calm ones in every state.
        EXPECT_EQ(hero.tint, "accent");
        EXPECT_EQ(hero.gradientStart, "purple");
        EXPECT_EQ(hero.gradientEnd, "indigo");
    }
}

// In ready, the worst severity picks the headline and colours. Any warning gives red and orange.
// Otherwise any attention gives orange and pink. Otherwise it is the calm accent, purple and
// indigo. In these cases, Care with care-all appears exactly where some finding is actionable;
// otherwise Rescan is offered.
TEST(QuickBoostHero, ReadyFollowsTheFindings)
{
    struct Case {
        const char* name;
        std::vector<QuickBoostFinding> findings;
        const char* headline;
        const char* tint;
        const char* gradientStart;
        const char* gradientEnd;
        const char* primary;
        HeroAction action;
    };
    const Case cases[] = {
        {"a warning among all severities",
         {finding(FindingKind::junk, Severity::attention, true), finding(FindingKind::performance, Severity::ok, false),
          finding(FindingKind::hygiene, Severity::warning, true)},
         "Your computer needs attention", "red", "red", "orange", "Care", HeroAction::careAll},
        {"attention without warning",
         {finding(FindingKind::junk, Severity::attention, true), finding(FindingKind::performance, Severity::ok, false)},
         "A few quick wins available", "orange", "orange", "pink", "Care", HeroAction::careAll},
        {"all ok, nothing to fix",
         {finding(FindingKind::junk, Severity::ok, false), finding(FindingKind::performance, Severity::ok, false),
          finding(FindingKind::hygiene, Severity::ok, false)},
         "Your computer looks healthy", "accent", "purple", "indigo", "Rescan", HeroAction::resetAndScan},
        {"a warning that cannot be fixed in place", {finding(FindingKind::hygiene, Severity::warning, false)},
         "Your computer needs attention", "red", "red", "orange", "Rescan", HeroAction::resetAndScan},
        {"no findings", {}, "Your computer looks healthy", "accent", "purple", "indigo", "Rescan", HeroAction::resetAndScan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hero = QuickBoostHero::of(QuickBoostState::ready(), std::nullopt, c.findings, now, bytesText);
        EXPECT_EQ(hero.eyebrow, "Last scan");
        EXPECT_EQ(hero.iconSymbol, "sparkles");
        EXPECT_EQ(hero.headline, QString::fromUtf8(c.headline));
        EXPECT_EQ(hero.tint, QString::fromUtf8(c.tint));
        EXPECT_EQ(hero.gradientStart, QString::fromUtf8(c.gradientStart));
        EXPECT_EQ(hero.gradientEnd, QString::fromUtf8(c.gradientEnd));
        EXPECT_EQ(hero.primaryTitle, QString::fromUtf8(c.primary));
        EXPECT_EQ(hero.primaryAction, c.action);
        // The secondary "Rescan" shows exactly when the primary reads "Care".
        EXPECT_EQ(hero.showsSecondaryRescan, hero.primaryTitle == "Care");
    }
    // The colours follow the findings in the busy states too (care-all keeps the check's).
    const std::vector<QuickBoostFinding> warned{finding(FindingKind::junk, Severity::warning, true)};
    // A caring hero with a warning finding starts its gradient in red, the same colour ready would
    // show, not the calm purple.
    EXPECT_EQ(QuickBoostHero::of(QuickBoostState::caring(), std::nullopt, warned, now, bytesText).gradientStart, "red");
}

// The subtitle joins each finding's label and metric with " · ", then adds " · Scanned …" when
// there is a scan time. Each part stands alone when the other is missing, and with neither the
// subtitle is an empty string.
TEST(QuickBoostHero, ReadySubtitleJoinsSummaryAndScanTime)
{
    const std::vector<QuickBoostFinding> three{finding(FindingKind::junk, Severity::attention, true, "1.2 GB"),
                                               finding(FindingKind::performance, Severity::ok, false, "RAM 40%"),
                                               finding(FindingKind::hygiene, Severity::ok, false, "OK")};
    const QString summary = QStringLiteral("Junk 1.2 GB \u00B7 Performance RAM 40% \u00B7 Hygiene OK");
    struct Case {
        const char* name;
        std::vector<QuickBoostFinding> findings;
        std::optional<Clock::time_point> lastScanAt;
        QString subtitle;
    };
    const Case cases[] = {
        {"findings and a time", three, now - 5min, summary + QStringLiteral(" \u00B7 Scanned 5 min. ago")},
        {"findings without a time", three, std::nullopt, summary},
        {"a time without findings", {}, now - 2h, QStringLiteral("Scanned 2 hr. ago")},
        {"neither", {}, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickBoostHero::of(QuickBoostState::ready(), c.lastScanAt, c.findings, now, bytesText).subtitle,
                  c.subtitle);
    }
}

TEST(QuickBoostScreen, StateSummaryAndAdvisorBrief)
{
    struct Case {
        QuickBoostState state;
        const char* summary;
    };
    const Case cases[] = {
        {QuickBoostState::scanning("Starting\u2026"), "scanning (Starting\u2026)"},
        {QuickBoostState::cared(2048, 3), "cared, 2048\u00A0B moved to the Trash"},
        {QuickBoostState::cared(2048, 3, {{"Mail", "no"}}), "cared, 2048\u00A0B moved to the Trash, 1 item could not be moved"},
        {QuickBoostState::error("Boom"), "error: Boom"},
        {QuickBoostState::idle(), "idle"},
        {QuickBoostState::ready(), "scan complete"},
        {QuickBoostState::caring(), "applying care actions"},
    };
    // The summary is a one-line text per state. A cared summary adds its left count, worded as "1
    // item" with a plain space, unlike the non-breaking one in the hero headline.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(stateSummary(c.state, bytesText), QString::fromUtf8(c.summary));
    }

    EXPECT_EQ(quickBoostAgentTitle, "Quick Boost");
    // The brief is three lines: Module, then State using the same wording as `stateSummary`, then
    // Findings. With no findings, the Findings line keeps its trailing space.
    EXPECT_EQ(quickBoostAgentBrief(QuickBoostState::idle(), {}, bytesText),
              "Module: Quick Boost \u2014 umbrella scan dashboard.\nState: idle\nFindings: ");
    const std::vector<QuickBoostFinding> three{finding(FindingKind::junk, Severity::attention, true, "1.2 GB"),
                                               finding(FindingKind::performance, Severity::ok, false, "RAM 40%"),
                                               finding(FindingKind::hygiene, Severity::warning, true, "2 suspicious")};
    // Each finding appears as "Label = metric", and findings are separated by "; ".
    EXPECT_EQ(quickBoostAgentBrief(QuickBoostState::ready(), three, bytesText),
              "Module: Quick Boost \u2014 umbrella scan dashboard.\nState: scan complete\nFindings: Junk = 1.2 GB; "
              "Performance = RAM 40%; Hygiene = 2 suspicious");
}

// Each kind fixes its label, icon, the module its review opens, and what its action button does.
// Each severity fixes a colour and a badge; ok has an empty badge.
TEST(QuickBoostFindingsRows, KindSeverityAndWhereButtonsLead)
{
    struct KindCase {
        FindingKind kind;
        const char* label;
        const char* symbol;
        const char* review;
        FindingAction action;
    };
    const KindCase kinds[] = {
        {FindingKind::junk, "Junk", "trash", "Deep Clean", FindingAction::confirmClean},
        {FindingKind::performance, "Performance", "speedometer", "Tune Up", FindingAction::care},
        // The hygiene fix opens the launch agents instead of a care that changes nothing.
        {FindingKind::hygiene, "Hygiene", "lock.shield", "Tune Up", FindingAction::openLaunchAgents},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(kindLabel(c.kind), QString::fromUtf8(c.label));
        EXPECT_EQ(kindSymbol(c.kind), QString::fromUtf8(c.symbol));
        EXPECT_EQ(reviewModule(c.kind), QString::fromUtf8(c.review));
        EXPECT_EQ(findingAction(c.kind), c.action);
    }
    struct SeverityCase {
        Severity severity;
        const char* color;
        const char* badge;
    };
    const SeverityCase severities[] = {
        {Severity::ok, "green", ""},
        {Severity::attention, "orange", "Heads up"},
        {Severity::warning, "red", "Action"},
    };
    for (const auto& c : severities) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(severityColor(c.severity), QString::fromUtf8(c.color));
        EXPECT_EQ(severityBadge(c.severity), QString::fromUtf8(c.badge));
    }
}

// `findingButtons` takes the kind, whether a finding's care is running, the screen state, and
// whether a clean is running. A running finding care disables both buttons. Care-all or a check
// disables only the action of junk and performance. Another clean disables only the junk action.
// Hygiene is held by nothing in these cases except its own care.
TEST(QuickBoostFindingsRows, ButtonsWaitForTheCareTheyWouldCollideWith)
{
    using StateKind = QuickBoostState::Kind;
    struct Case {
        const char* name;
        FindingKind kind;
        bool caring;
        StateKind state;
        bool cleaning;
        FindingButtons buttons;
    };
    const Case cases[] = {
        {"ready", FindingKind::junk, false, StateKind::ready, false, {true, true}},
        {"its own care runs", FindingKind::junk, true, StateKind::ready, true, {false, false}},
        {"the performance care runs", FindingKind::performance, true, StateKind::ready, false, {false, false}},
        {"care-all runs", FindingKind::junk, false, StateKind::caring, true, {true, false}},
        {"a check runs", FindingKind::performance, false, StateKind::scanning, false, {true, false}},
        // Another clean of the Deep Clean categories holds the junk care only.
        {"a clean runs, junk", FindingKind::junk, false, StateKind::ready, true, {true, false}},
        {"a clean runs, performance", FindingKind::performance, false, StateKind::ready, true, {true, true}},
        // The hygiene button only opens a list: nothing holds it but its own care.
        {"hygiene during care-all", FindingKind::hygiene, false, StateKind::caring, true, {true, true}},
        {"hygiene during a check", FindingKind::hygiene, false, StateKind::scanning, false, {true, true}},
        {"after care-all", FindingKind::junk, false, StateKind::cared, false, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buttons = findingButtons(c.kind, c.caring, c.state, c.cleaning);
        EXPECT_EQ(buttons.openEnabled, c.buttons.openEnabled);
        EXPECT_EQ(buttons.actionEnabled, c.buttons.actionEnabled);
    }
}

TEST(QuickBoostCareConfirmation, NamesTheCategoriesAndTheTotalWithTheirItemCounts)
{
    using cleanup::CleanupCategory;
    const std::vector<SelectedCategory> selected{{CleanupCategory::systemJunk, 3000, 12},
                                                 {CleanupCategory::userLogs, 0, 0},
                                                 {CleanupCategory::downloads, 500, 1}};
    // Categories with 0 bytes and 0 items, such as `userLogs` here, get no line. The total sums
    // the rest: 12 + 1 = 13 items and 3000 + 500 = 3500 B. A count of 1 is worded "1 item".
    const auto all = careConfirmation(CareScope::all, selected, bytesText);
    EXPECT_EQ(all.title, "Apply all fixes?");
    EXPECT_EQ(all.confirmText, "Care");
    EXPECT_FALSE(all.destructive);
    EXPECT_EQ(all.message, "Quick Boost moves the selected junk to the Trash and frees up memory.");
    ASSERT_EQ(all.lines.size(), 3u);
    EXPECT_EQ(all.lines[0].label, QString::fromUtf8(cleanup::title(CleanupCategory::systemJunk)));
    EXPECT_EQ(all.lines[0].value, "12 items \u00B7 3000 B");
    EXPECT_EQ(all.lines[1].label, QString::fromUtf8(cleanup::title(CleanupCategory::downloads)));
    EXPECT_EQ(all.lines[1].value, "1 item \u00B7 500 B");
    EXPECT_EQ(all.lines[2], (ui::ConfirmationLine{.label = "Total", .value = "13 items \u00B7 3500 B"}));

    // The junk scope keeps the same lines and changes only the title, confirm text and message.
    const auto junk = careConfirmation(CareScope::junk, selected, bytesText);
    EXPECT_EQ(junk.title, "Clean junk files?");
    EXPECT_EQ(junk.confirmText, "Clean");
    EXPECT_EQ(junk.message, "The selected junk is moved to the Trash.");
    EXPECT_EQ(junk.lines, all.lines);

    // Emptying the Trash Bins is permanent, and the question says so.
    const auto trash = careConfirmation(CareScope::junk, {{CleanupCategory::trashBins, 10}}, bytesText);
    // Selecting `trashBins` marks the question destructive.
    EXPECT_TRUE(trash.destructive);
    EXPECT_TRUE(trash.message.contains("deleted for good"));

    // With nothing selected there are no lines at all, not even a zero total. The message still
    // says memory is freed.
    const auto nothing = careConfirmation(CareScope::all, {{CleanupCategory::userLogs, 0}}, bytesText);
    EXPECT_TRUE(nothing.lines.empty());
    EXPECT_EQ(nothing.message, "No junk is selected to clean; Quick Boost frees up memory.");
}

TEST(QuickBoostTiles, OnePerModuleWithItsTintAndDelay)
{
    const char* tints[] = {"purple", "green", "orange", "pink", "brown", "indigo", "gray", "mint", "teal"};
    // There is one tile per module, in `allModules` order, and each takes its tint from the list
    // above by position. Its delay grows by 0.035 per index, so the tile at index 4 waits 0.14.
    const auto& tiles = moduleTiles();
    ASSERT_EQ(tiles.size(), app::allModules.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(tiles[i].title.toStdString());
        EXPECT_EQ(tiles[i].title, app::moduleTitle(app::allModules[i]));
        EXPECT_EQ(tiles[i].symbol, app::moduleSymbol(app::allModules[i]));
        EXPECT_EQ(tiles[i].tint, QString::fromUtf8(tints[i]));
        EXPECT_DOUBLE_EQ(tiles[i].delay, 0.035 * double(i));
    }
}

}  // namespace
}  // namespace ormelin::screens::overview
