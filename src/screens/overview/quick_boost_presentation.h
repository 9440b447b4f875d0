#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "cleanup/engine/cleanup_category.h"
#include "system/quick_boost_finding.h"
#include "system/quick_boost_state.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::overview {

using Clock = std::chrono::system_clock;
using system::QuickBoostFinding;
using system::QuickBoostFindingKind;
using system::QuickBoostSeverity;
using system::QuickBoostState;
using FileByteCountText = QuickBoostFinding::FileByteCountText;

// What the findings of the last check say as a whole.
struct FindingFacts {
    bool warning = false;     // a finding of severity warning
    bool attention = false;   // a finding of severity attention
    bool actionable = false;  // a finding that can be fixed in place

    static FindingFacts of(const std::vector<QuickBoostFinding>& findings);
};

// What the primary button of the hero card does.
enum class HeroAction {
    none,          // scanning or caring: a busy indicator, nothing to press
    careAll,       // ready with something to fix: apply every fix
    resetAndScan,  // every other case: back to idle, then a new check
};

// The hero card of Quick Boost for one state. Colours are palette names; the gradient's
// opacities (0.85 for the first colour, 0.9 for the second) are the card's own.
struct QuickBoostHero {
    QString eyebrow = {};  // as stored; the card shows it in upper case
    QString headline = {};
    QString subtitle = {};
    QString iconSymbol = {};
    QString primaryTitle = {};
    bool busy = false;  // the primary control is a busy indicator
    HeroAction primaryAction = HeroAction::none;
    QString tint = {};  // the primary button's label colour
    QString gradientStart = {};
    QString gradientEnd = {};
    bool showsSecondaryRescan = false;

    static QuickBoostHero of(const QuickBoostState& state, std::optional<Clock::time_point> lastScanAt,
                             const std::vector<QuickBoostFinding>& findings, Clock::time_point now,
                             const FileByteCountText& fileText);
};

// "Scanned 5 min. ago", or empty without a last scan.
QString lastScanText(std::optional<Clock::time_point> lastScanAt, Clock::time_point now);
// "Junk 1.2 GB · Performance RAM 64% · Hygiene OK": each finding's label and metric.
QString findingsSummary(const std::vector<QuickBoostFinding>& findings);

// What the cleans of a finished care did to the disk (cared), in the result words the
// screens and the record use; nothing in any other state.
ui::RemovalResult caredResult(const QuickBoostState& state);

// One line for the state: "idle", "scanning (<stage>)", "scan complete", …
QString stateSummary(const QuickBoostState& state, const FileByteCountText& fileText);
// The advisor's context of the screen.
inline const QString quickBoostAgentTitle = QStringLiteral("Quick Boost");
QString quickBoostAgentBrief(const QuickBoostState& state, const std::vector<QuickBoostFinding>& findings,
                             const FileByteCountText& fileText);

// "Junk", "Performance", "Hygiene".
QString kindLabel(QuickBoostFindingKind kind);
// "trash", "speedometer", "lock.shield".
QString kindSymbol(QuickBoostFindingKind kind);
// "green", "orange", "red".
QString severityColor(QuickBoostSeverity severity);
// "", "Heads up", "Action".
QString severityBadge(QuickBoostSeverity severity);

// Where "Open" on a finding leads: "Deep Clean" for junk, "Tune Up" for the others.
QString reviewModule(QuickBoostFindingKind kind);

// What a finding's action button does.
enum class FindingAction {
    confirmClean,      // junk: ask, then clean every category's selection
    care,              // performance: free memory at once
    openLaunchAgents,  // hygiene: Tune Up's launch-agent section
};
FindingAction findingAction(QuickBoostFindingKind kind);

// Whether a finding row's buttons can be pressed. While the finding's own care runs, neither
// can. Its action button also waits for care-all and a check, and the junk care for any
// clean of the Deep Clean categories; the hygiene button only opens a list and never waits
// for them.
struct FindingButtons {
    bool openEnabled = true;
    bool actionEnabled = true;
    friend bool operator==(const FindingButtons&, const FindingButtons&) = default;
};
FindingButtons findingButtons(QuickBoostFindingKind kind, bool caring, QuickBoostState::Kind state, bool cleaning);

// One tile of the module grid.
struct ModuleTile {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(double delay MEMBER delay)

public:
    QString title = {};
    QString symbol = {};
    QString tint = {};  // a palette name
    double delay = 0;   // seconds before it appears
};
const std::array<ModuleTile, 9>& moduleTiles();

}  // namespace ormelin::screens::overview

namespace ormelin::screens::overview {

// What a clean of every category would take: each category with its selected bytes and
// the number of items they are, in category order.
struct SelectedCategory {
    ormelin::cleanup::CleanupCategory category;
    std::int64_t selectedBytes = 0;
    std::int64_t selectedItems = 0;
};

// The questions Quick Boost asks before it cleans: care-all and the junk finding's care.
enum class CareScope { all, junk };
// The question: each category with selected bytes, with its number of items and their
// size, then "Total"; destructive when a Trash is emptied for good.
ui::Confirmation careConfirmation(CareScope scope, const std::vector<SelectedCategory>& selected,
                                  const FileByteCountText& fileText);

}  // namespace ormelin::screens::overview
