/*
 * Turns the coordinator's current performance snapshot into the scalar properties and variant-map
 * lists the overview screen binds to. Announcements arrive in follow(): a state change or a newly
 * set coordinator runs rebuild(), which recomputes the memory texts, pressure colours, rows and
 * advisor value, while a history change redoes only the stat strip. Lists pass through
 * replaceList, which signals only on a real difference. The actions forward to the coordinator and
 * do nothing while none is set.
 */
#include "screens/tuneup/overview_view_model.h"

#include "screens/tuneup/advisor_briefs.h"
#include "screens/tuneup/chart_geometry.h"

#include <malloc.h>

namespace ormelin::screens::tuneup {

namespace {

// The history goes in twice, as raw values and as sparklinePoints laid out in a 1×1 box, so the
// points are in unit coordinates whatever the cell's size.
QVariantMap cellMap(const StatCellLook& look, const std::vector<double>& history)
{
    return {{QStringLiteral("label"), look.label},
            {QStringLiteral("value"), look.value},
            {QStringLiteral("detail"), look.detail},
            {QStringLiteral("tint"), look.tint},
            {QStringLiteral("history"), QVariant::fromValue(QList<double>(history.begin(), history.end()))},
            {QStringLiteral("points"), QVariant::fromValue(sparklinePoints(history, QSizeF(1, 1)))}};
}

// The section is stored as a plain int, the same number QML later hands back to openSection(int).
QVariantMap sectionMap(const QString& title, const QString& subtitle, const QString& symbol, const QString& action,
                       Section section)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("action"), action},
            {QStringLiteral("section"), int(section)}};
}

}  // namespace

// The default relief calls malloc_trim(0), asking glibc to return free heap memory to the system
// with no padding kept.
OverviewViewModel::OverviewViewModel(QObject* parent)
    : PerformanceCoordinatorViewModel(parent), memoryRelief_([] { ::malloc_trim(0); })
{
}

// These getters ask the coordinator on every call instead of caching, and give false, an empty
// string or zero while no coordinator is set.
bool OverviewViewModel::isInspecting() const
{
    return coordinator() && coordinator()->state().isScanning();
}

QString OverviewViewModel::progressStage() const
{
    return coordinator() ? coordinator()->progressStage() : QString();
}

double OverviewViewModel::progressFraction() const
{
    return coordinator() ? coordinator()->progressFraction() : 0.0;
}

QString OverviewViewModel::failureMessage() const
{
    return coordinator() ? coordinator()->errorMessage() : QString();
}

QVariantMap OverviewViewModel::screenContext() const
{
    const auto* snapshot = currentSnapshot();
    const auto context = overviewScreenContext(snapshot ? std::optional(*snapshot) : std::nullopt);
    return {{QStringLiteral("title"), context.title}, {QStringLiteral("systemBrief"), context.systemBrief}};
}

QString OverviewViewModel::askTitle() const
{
    const auto* snapshot = currentSnapshot();
    return snapshot ? askAIContext(*snapshot).title : QString();
}

QString OverviewViewModel::askBrief() const
{
    const auto* snapshot = currentSnapshot();
    return snapshot ? askAIContext(*snapshot).systemBrief : QString();
}

QString OverviewViewModel::askPrompt() const
{
    return askAIPrompt();
}

void OverviewViewModel::inspect()
{
    if (coordinator())
        coordinator()->startScan();
}

// The relief runs synchronously first; the delayed live-stats refresh is only requested here, and
// its figures reach the screen through the coordinator's later announcements.
void OverviewViewModel::freeUpRAM()
{
    if (memoryRelief_)
        memoryRelief_();
    if (coordinator())
        system::PerformanceCoordinator::refreshLiveStatsAfterDelay(coordinator());
}

void OverviewViewModel::openSection(int section)
{
    if (coordinator())
        coordinator()->setSelectedSectionIndex(section);
}

// Maintenance and section announcements are ignored. A history change leaves the snapshot as it
// was, so only the strip, whose sparklines come from the histories, is rebuilt.
void OverviewViewModel::follow(Change change)
{
    if (change == Change::state || change == Change::coordinatorSet)
        rebuild();
    else if (change == Change::history)
        replaceList(statCells_, statCellsFor(currentSnapshot()), &OverviewViewModel::statCellsChanged);
}

// currentSnapshot() is null without a coordinator, so past this check coordinator() is non-null
// for the history calls below.
QVariantList OverviewViewModel::statCellsFor(const system::PerformanceSnapshot* snapshot) const
{
    if (!snapshot)
        return {};
    const auto* performance = coordinator();
    return {cellMap(ramCell(snapshot->memory), performance->memoryHistory()),
            cellMap(cpuCell(snapshot->cpu), performance->cpuHistory()),
            cellMap(diskCell(snapshot->disk), performance->diskHistory())};
}

// The new list is taken by value so callers can move a freshly built one in; an equal list leaves
// the stored one untouched and emits nothing.
void OverviewViewModel::replaceList(QVariantList& list, QVariantList value, void (OverviewViewModel::*changed)())
{
    if (list == value)
        return;
    list = std::move(value);
    emit(this->*changed)();
}

void OverviewViewModel::rebuild()
{
    // Scalars are set first, then presentationChanged, then each list, then contextValue, so list
    // handlers already see the new memory figures.
    const auto* snapshot = currentSnapshot();
    hasSnapshot_ = snapshot != nullptr;
    QVariantList preview;
    QVariantList sections;

    if (snapshot) {
        const auto& memory = snapshot->memory;
        usedFraction_ = memoryUsedFraction(memory);
        percentText_ = percentText(usedFraction_);
        usedOfTotal_ = usedOfTotalText(memory);
        wiredCompressed_ = wiredCompressedText(memory);
        swap_ = swapText(memory);
        pressure_ = pressureLook(memory.pressure);

        // At most three rows, in the snapshot's own order: five processes give three rows, two
        // give two, none gives an empty preview.
        const std::size_t shown = std::min<std::size_t>(snapshot->topProcesses.size(), 3);
        for (std::size_t i = 0; i < shown; ++i) {
            const auto& process = snapshot->topProcesses[i];
            preview.append(QVariantMap{{QStringLiteral("pid"), int(process.id)},
                                       {QStringLiteral("name"), process.name},
                                       {QStringLiteral("rssText"), memoryBytesText(process.rssBytes)},
                                       {QStringLiteral("dotColor"), memoryGradeColor(process.rssBytes)}});
        }

        sections = {
            sectionMap(QStringLiteral("Top processes"), topProcessSubtitle(snapshot->topProcesses),
                       QStringLiteral("cpu"), QStringLiteral("See all"), Section::processes),
            sectionMap(QStringLiteral("Login items"), loginItemsSubtitle(snapshot->loginItems.size()),
                       QStringLiteral("person.crop.circle.badge.checkmark"), QStringLiteral("Manage"),
                       Section::loginItems),
            sectionMap(QStringLiteral("Services & timers"),
                       launchAgentsSubtitle(snapshot->launchAgents.size(), snapshot->suspiciousLaunchAgentCount()),
                       QStringLiteral("gearshape.2"), QStringLiteral("Review"), Section::launchAgents),
            sectionMap(QStringLiteral("Maintenance tasks"), maintenanceSubtitle(),
                       QStringLiteral("wrench.and.screwdriver"), QStringLiteral("Open"), Section::maintenance),
        };
    } else {
        // Without a snapshot the hero fields are blanked and pressure returns to the normal look,
        // matching the member initialisers.
        usedFraction_ = 0;
        percentText_.clear();
        usedOfTotal_.clear();
        wiredCompressed_.clear();
        swap_.clear();
        pressure_ = pressureLook(system::MemoryPressure::normal);
    }
    // Emitted on every rebuild, even when no scalar changed.
    emit presentationChanged();
    replaceList(statCells_, statCellsFor(snapshot), &OverviewViewModel::statCellsChanged);
    replaceList(previewRows_, std::move(preview), &OverviewViewModel::previewRowsChanged);
    replaceList(sectionRows_, std::move(sections), &OverviewViewModel::sectionRowsChanged);

    // −1 marks no snapshot; with the exact compare, 0.42 replacing 0.42 emits nothing, while
    // losing the snapshot moves to −1 and emits.
    const double value = snapshot ? usedFraction_ : -1.0;
    if (value != contextValue_) {
        contextValue_ = value;
        emit contextValueChanged();
    }
}

}  // namespace ormelin::screens::tuneup
