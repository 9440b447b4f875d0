#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <functional>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "screens/tuneup/tune_up_texts.h"
#include "ui/kit/announcer.h"

namespace ormelin::screens::tuneup {

// One cell of the RAM / CPU / Disk strip: its figure, detail and the sparkline of the recent
// readings (`history`, and its `points` in unit coordinates for the kit's LineChart).
struct StatCell {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QList<double> history MEMBER history)
    Q_PROPERTY(QList<QPointF> points MEMBER points)

public:
    QString label;
    QString value;
    QString detail;
    QColor tint;
    QList<double> history;
    QList<QPointF> points;
    friend bool operator==(const StatCell&, const StatCell&) = default;
};

// A row of the top-processes card: the dot grading its memory, its name and resident size.
struct ProcessPreviewRow {
    Q_GADGET
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString rssText MEMBER rssText)
    Q_PROPERTY(QColor dotColor MEMBER dotColor)

public:
    int pid = 0;
    QString name;  // as the user must read it (ui::visibleText)
    QString rssText;
    QColor dotColor;
    friend bool operator==(const ProcessPreviewRow&, const ProcessPreviewRow&) = default;
};

// A "Tune-ups" row: what it opens, its pill's label and the figure under its title.
struct SectionRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(ormelin::system::PerformanceCoordinator::PerformanceSection section MEMBER section)

public:
    QString title;
    QString subtitle;
    QString symbol;
    QString action;  // the pill's label
    Section section = Section::processes;
    friend bool operator==(const SectionRow&, const SectionRow&) = default;
};

// The Tune Up overview: without a snapshot the "Take a look inside" card (with the
// inspection's stage and fraction while one runs, and its error after one failed); with a
// snapshot the memory hero card, the RAM / CPU / Disk strip, the top-processes preview, the
// four "Tune-ups" rows and what the advisor is told. Every text and colour is decided here,
// again each time the coordinator publishes.
class PerformanceOverviewViewModel : public ormelin::screens::tuneup::PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::tuneup::PerformanceOverviewTexts texts READ texts CONSTANT)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY presentationChanged)
    Q_PROPERTY(bool isInspecting READ isInspecting NOTIFY presentationChanged)
    Q_PROPERTY(QString progressStage READ progressStage NOTIFY presentationChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY presentationChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY presentationChanged)
    // The card's line after a failed inspection, shown while no other inspection runs.
    Q_PROPERTY(bool showsFailure READ showsFailure NOTIFY presentationChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY presentationChanged)
    // memory hero card
    Q_PROPERTY(double usedFraction READ usedFraction NOTIFY presentationChanged)
    Q_PROPERTY(double ringFill READ ringFillValue NOTIFY presentationChanged)
    Q_PROPERTY(QString percentText READ percentTextValue NOTIFY presentationChanged)
    // The share in use in whole percent, as percentText shows it.
    Q_PROPERTY(int percent READ percentValue NOTIFY presentationChanged)
    Q_PROPERTY(QString usedOfTotalText READ usedOfTotalTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QString wiredCompressedText READ wiredCompressedTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QString swapText READ swapTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QColor ringStartColor READ ringStartColor NOTIFY presentationChanged)
    Q_PROPERTY(QColor ringEndColor READ ringEndColor NOTIFY presentationChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY presentationChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY presentationChanged)
    // strip, preview and rows
    Q_PROPERTY(QList<ormelin::screens::tuneup::StatCell> statCells READ statCells NOTIFY statCellsChanged)
    Q_PROPERTY(QList<ormelin::screens::tuneup::ProcessPreviewRow> previewRows READ previewRows NOTIFY previewRowsChanged)
    Q_PROPERTY(bool showsNoProcesses READ showsNoProcesses NOTIFY previewRowsChanged)
    Q_PROPERTY(QList<ormelin::screens::tuneup::SectionRow> sectionRows READ sectionRows NOTIFY sectionRowsChanged)
    // advisor
    Q_PROPERTY(double contextValue READ contextValue NOTIFY contextValueChanged)
    Q_PROPERTY(QString askTitle READ askTitle NOTIFY presentationChanged)
    Q_PROPERTY(QString askBrief READ askBrief NOTIFY presentationChanged)
    Q_PROPERTY(QString askPrompt READ askPrompt CONSTANT)

public:
    explicit PerformanceOverviewViewModel(QObject* parent = nullptr);

    PerformanceOverviewTexts texts() const { return performanceOverviewTexts(); }
    bool hasSnapshot() const { return hasSnapshot_; }
    bool isInspecting() const;
    QString progressStage() const;
    double progressFraction() const;
    // The failed inspection's description while the coordinator is in its error state.
    QString failureMessage() const;
    bool showsFailure() const { return !isInspecting() && !failureMessage().isEmpty(); }
    // "The inspection failed: " and the description.
    QString failureText() const;

    double usedFraction() const { return usedFraction_; }
    double ringFillValue() const { return ringFill(usedFraction_); }
    QString percentTextValue() const { return percentText_; }
    int percentValue() const { return int(roundedPercent(usedFraction_)); }
    QString usedOfTotalTextValue() const { return usedOfTotal_; }
    QString wiredCompressedTextValue() const { return wiredCompressed_; }
    QString swapTextValue() const { return swap_; }
    QColor ringStartColor() const { return pressure_.ringStart; }
    QColor ringEndColor() const { return pressure_.ringEnd; }
    QColor badgeColor() const { return pressure_.badge; }
    QString badgeText() const { return pressure_.badgeText; }

    // RAM, CPU, Disk; none without a snapshot.
    QList<StatCell> statCells() const { return statCells_; }
    // Up to three, heaviest first.
    QList<ProcessPreviewRow> previewRows() const { return previewRows_; }
    bool showsNoProcesses() const { return previewRows_.isEmpty(); }
    // Top processes, login items, services, maintenance.
    QList<SectionRow> sectionRows() const { return sectionRows_; }

    // The advisor hook's value: the memory-used fraction, −1 without a snapshot.
    double contextValue() const { return contextValue_; }
    // The screen context built from the snapshot shown now: { title, systemBrief }.
    Q_INVOKABLE QVariantMap screenContext() const;
    QString askTitle() const;
    QString askBrief() const;
    QString askPrompt() const;

    // "Inspect"
    Q_INVOKABLE void inspect();
    // "Free Up RAM": gives free memory back to the system, then re-reads the figures.
    Q_INVOKABLE void freeUpRAM();
    // The "Tune-ups" rows.
    Q_INVOKABLE void openSection(ormelin::system::PerformanceCoordinator::PerformanceSection section);
    // The top-processes card's "See all": the process table, as the first row opens it.
    Q_INVOKABLE void seeAllProcesses() { openSection(Section::processes); }

    // What "Free Up RAM" asks of the allocator (malloc_trim by default); tests count calls.
    void setMemoryRelief(std::function<void()> relief) { memoryRelief_ = std::move(relief); }

signals:
    // The lists are announced only when they differ, so a repeater over them keeps its rows.
    void presentationChanged();
    void statCellsChanged();
    void previewRowsChanged();
    void sectionRowsChanged();
    void contextValueChanged();

protected:
    void follow(Change change) override;

private:
    void rebuild();
    QList<StatCell> statCellsFor(const system::PerformanceSnapshot* snapshot) const;
    // Replaces a list and announces it, when it differs.
    template <typename Row>
    void replaceList(QList<Row>& list, QList<Row> value, void (PerformanceOverviewViewModel::*changed)());

    bool hasSnapshot_ = false;
    double usedFraction_ = 0;
    QString percentText_;
    QString usedOfTotal_;
    QString wiredCompressed_;
    QString swap_;
    PressureLook pressure_ = pressureLook(system::MemoryPressure::normal);
    QList<StatCell> statCells_;
    QList<ProcessPreviewRow> previewRows_;
    QList<SectionRow> sectionRows_;
    double contextValue_ = -1;
    std::function<void()> memoryRelief_;
    // Says the inspection's outcome once it ends, and the memory after "Free Up RAM".
    ui::WorkFollower inspection_;
    bool freeing_ = false;
    QString memoryLine() const;
};

}  // namespace ormelin::screens::tuneup
