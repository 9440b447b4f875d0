/*
 * Builds the Tune Up overview from the coordinator's current snapshot as typed gadget lists and
 * scalar properties, and speaks outcomes through announce(). In follow(), a new coordinator resets
 * the inspection follower, state changes run rebuild() and history changes redo only the stat
 * strip. rebuild() recomputes the memory figures, rows and advisor value, then speaks once an
 * inspection ends, or after Free Up RAM once a snapshot is present.
 */
#include "screens/tuneup/performance_overview_view_model.h"

#include "screens/tuneup/advisor_briefs.h"
#include "screens/tuneup/chart_geometry.h"
#include "ui/kit/visible_text.h"

#include <algorithm>

#include <malloc.h>

namespace ormelin::screens::tuneup {

namespace {

// Keeps the history both as raw values and as sparklinePoints laid out in a 1×1 box, in unit
// coordinates.
StatCell statCell(const StatCellLook& look, const std::vector<double>& history)
{
    return {.label = look.label,
            .value = look.value,
            .detail = look.detail,
            .tint = look.tint,
            .history = QList<double>(history.begin(), history.end()),
            .points = sparklinePoints(history, QSizeF(1, 1))};
}

}  // namespace

// malloc_trim(0) asks glibc to return free heap memory to the system; setMemoryRelief replaces it.
PerformanceOverviewViewModel::PerformanceOverviewViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent), memoryRelief_([] { ::malloc_trim(0); })
{
}

bool PerformanceOverviewViewModel::isInspecting() const
{
    return coordinator() && coordinator()->state().isScanning();
}

QString PerformanceOverviewViewModel::progressStage() const
{
    return coordinator() ? coordinator()->progressStage() : QString();
}

double PerformanceOverviewViewModel::progressFraction() const
{
    return coordinator() ? coordinator()->progressFraction() : 0.0;
}

QString PerformanceOverviewViewModel::failureMessage() const
{
    return coordinator() ? coordinator()->errorMessage() : QString();
}

// The prefix is added even when the message is empty; showsFailure is true only for a non-empty
// message while no inspection runs.
QString PerformanceOverviewViewModel::failureText() const
{
    return QStringLiteral("The inspection failed: ") + failureMessage();
}

QVariantMap PerformanceOverviewViewModel::screenContext() const
{
    const auto* snapshot = currentSnapshot();
    const auto context = overviewScreenContext(snapshot ? std::optional(*snapshot) : std::nullopt);
    return {{QStringLiteral("title"), context.title}, {QStringLiteral("systemBrief"), context.systemBrief}};
}

QString PerformanceOverviewViewModel::askTitle() const
{
    const auto* snapshot = currentSnapshot();
    return snapshot ? askAIContext(*snapshot).title : QString();
}

QString PerformanceOverviewViewModel::askBrief() const
{
    const auto* snapshot = currentSnapshot();
    return snapshot ? askAIContext(*snapshot).systemBrief : QString();
}

QString PerformanceOverviewViewModel::askPrompt() const
{
    return askAIPrompt();
}

void PerformanceOverviewViewModel::inspect()
{
    if (coordinator())
        coordinator()->startScan();
}

void PerformanceOverviewViewModel::freeUpRAM()
{
    // Raised first so the next rebuild that has a snapshot speaks the memory line; it stays
    // raised, even without a coordinator, until such a rebuild happens.
    freeing_ = true;
    if (memoryRelief_)
        memoryRelief_();
    if (coordinator())
        system::PerformanceCoordinator::refreshLiveStatsAfterDelay(coordinator());
}

// Reads the fields rebuild() last stored, so it matches the current snapshot only once rebuild()
// has set them, which is where it is called.
QString PerformanceOverviewViewModel::memoryLine() const
{
    // "Memory 23% used. 3.6 GB of 15.5 GB. Normal", as the hero card reads.
    if (!hasSnapshot_)
        return {};
    return ui::spokenSentences({texts().memoryEyebrow + QLatin1Char(' ') + percentText_ + QLatin1Char(' ') + texts().used,
                                usedOfTotal_, pressure_.badgeText});
}

void PerformanceOverviewViewModel::openSection(Section section)
{
    if (coordinator())
        coordinator()->setSelectedSection(section);
}

void PerformanceOverviewViewModel::follow(Change change)
{
    // The follower is reset to the new coordinator's scanning state before rebuild(), so the
    // ended() check there compares against this coordinator, not the previous one.
    if (change == Change::coordinatorSet)
        inspection_.reset(isInspecting());
    if (change == Change::state || change == Change::coordinatorSet)
        rebuild();
    else if (change == Change::history)
        replaceList(statCells_, statCellsFor(currentSnapshot()), &PerformanceOverviewViewModel::statCellsChanged);
}

QList<StatCell> PerformanceOverviewViewModel::statCellsFor(const system::PerformanceSnapshot* snapshot) const
{
    if (!snapshot)
        return {};
    // currentSnapshot() is null without a coordinator, so past the check coordinator() is
    // non-null.
    const auto* performance = coordinator();
    return {statCell(ramCell(snapshot->memory), performance->memoryHistory()),
            statCell(cpuCell(snapshot->cpu), performance->cpuHistory()),
            statCell(diskCell(snapshot->disk), performance->diskHistory())};
}

template <typename Row>
void PerformanceOverviewViewModel::replaceList(QList<Row>& list, QList<Row> value,
                                               void (PerformanceOverviewViewModel::*changed)())
{
    // Row needs operator==, which each gadget row defaults.
    if (list == value)
        return;
    list = std::move(value);
    emit(this->*changed)();
}

void PerformanceOverviewViewModel::rebuild()
{
    const auto* snapshot = currentSnapshot();
    hasSnapshot_ = snapshot != nullptr;
    QList<ProcessPreviewRow> preview;
    QList<SectionRow> sections;

    if (snapshot) {
        const auto& memory = snapshot->memory;
        usedFraction_ = memoryUsedFraction(memory);
        percentText_ = percentText(usedFraction_);
        usedOfTotal_ = usedOfTotalText(memory);
        wiredCompressed_ = wiredCompressedText(memory);
        swap_ = swapText(memory);
        pressure_ = pressureLook(memory.pressure);

        const std::size_t shown = std::min<std::size_t>(snapshot->topProcesses.size(), 3);
        for (std::size_t i = 0; i < shown; ++i) {
            const auto& process = snapshot->topProcesses[i];
            preview.append(ProcessPreviewRow{.pid = int(process.id),
                            .name = ui::visibleName(process.name),
                            .rssText = memoryBytesText(process.rssBytes),
                            .dotColor = memoryGradeColor(process.rssBytes)});
        }

        // The login-items subtitle counts only enabled items: five items with two enabled pass 2.
        // The services row passes the full agent count and the suspicious count.
        sections = {
            {"Top processes", topProcessSubtitle(snapshot->topProcesses), "cpu", "See all", Section::processes},
            {"Login items", loginItemsSubtitle(std::size_t(std::count_if(
                 snapshot->loginItems.begin(), snapshot->loginItems.end(),
                 [](const system::LoginItem& item) { return item.isEnabled; }))), "person.crop.circle.badge.checkmark",
             "Manage", Section::loginItems},
            {"Services & timers",
             launchAgentsSubtitle(snapshot->launchAgents.size(), snapshot->suspiciousLaunchAgentCount()),
             "gearshape.2", "Review", Section::launchAgents},
            {"Maintenance tasks", maintenanceSubtitle(), "wrench.and.screwdriver", "Open", Section::maintenance},
        };
    } else {
        usedFraction_ = 0;
        percentText_.clear();
        usedOfTotal_.clear();
        wiredCompressed_.clear();
        swap_.clear();
        pressure_ = pressureLook(system::MemoryPressure::normal);
    }
    emit presentationChanged();
    // An ended inspection wins: it speaks the failure with a retry hint, or else the memory line.
    // Then freeing_ is left raised, so a pending Free Up RAM still speaks at the next rebuild with
    // a snapshot.
    if (inspection_.ended(isInspecting()))
        announce(showsFailure() ? ui::spokenSentences({failureText(), texts().inspectButton + QStringLiteral(" again to retry.")})
                                : memoryLine());
    else if (freeing_ && snapshot) {
        // The reading after "Free Up RAM" (the next live one).
        freeing_ = false;
        announce(memoryLine());
    }
    replaceList(statCells_, statCellsFor(snapshot), &PerformanceOverviewViewModel::statCellsChanged);
    replaceList(previewRows_, std::move(preview), &PerformanceOverviewViewModel::previewRowsChanged);
    replaceList(sectionRows_, std::move(sections), &PerformanceOverviewViewModel::sectionRowsChanged);

    // −1 stands for no snapshot; contextValueChanged fires only when the exact value differs.
    const double value = snapshot ? usedFraction_ : -1.0;
    if (value != contextValue_) {
        contextValue_ = value;
        emit contextValueChanged();
    }
}

}  // namespace ormelin::screens::tuneup
