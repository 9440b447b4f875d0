#pragma once

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/tune_up_presentation.h"

namespace ormelin::screens::tuneup {

// The Tune Up overview: without a snapshot the "Take a look inside" card (with the
// inspection's stage and fraction while one runs, and its error after one failed); with a
// snapshot the memory hero card, the RAM / CPU / Disk strip, the top-processes preview, the
// four "Tune-ups" rows and what the advisor is told. Every text and colour is decided here,
// again each time the coordinator publishes.
class OverviewViewModel : public PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY presentationChanged)
    Q_PROPERTY(bool isInspecting READ isInspecting NOTIFY presentationChanged)
    Q_PROPERTY(QString progressStage READ progressStage NOTIFY presentationChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY presentationChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY presentationChanged)
    // memory hero card
    Q_PROPERTY(double usedFraction READ usedFraction NOTIFY presentationChanged)
    Q_PROPERTY(double ringFill READ ringFillValue NOTIFY presentationChanged)
    Q_PROPERTY(QString percentText READ percentTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QString usedOfTotalText READ usedOfTotalTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QString wiredCompressedText READ wiredCompressedTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QString swapText READ swapTextValue NOTIFY presentationChanged)
    Q_PROPERTY(QColor ringStartColor READ ringStartColor NOTIFY presentationChanged)
    Q_PROPERTY(QColor ringEndColor READ ringEndColor NOTIFY presentationChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY presentationChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY presentationChanged)
    // strip, preview and rows: lists of maps, see statCells(), previewRows(), sectionRows()
    Q_PROPERTY(QVariantList statCells READ statCells NOTIFY statCellsChanged)
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY previewRowsChanged)
    Q_PROPERTY(QVariantList sectionRows READ sectionRows NOTIFY sectionRowsChanged)
    // advisor
    Q_PROPERTY(double contextValue READ contextValue NOTIFY contextValueChanged)
    Q_PROPERTY(QString askTitle READ askTitle NOTIFY presentationChanged)
    Q_PROPERTY(QString askBrief READ askBrief NOTIFY presentationChanged)
    Q_PROPERTY(QString askPrompt READ askPrompt CONSTANT)

public:
    explicit OverviewViewModel(QObject* parent = nullptr);

    bool hasSnapshot() const { return hasSnapshot_; }
    bool isInspecting() const;
    QString progressStage() const;
    double progressFraction() const;
    // The failed inspection's description while the coordinator is in its error state.
    QString failureMessage() const;

    double usedFraction() const { return usedFraction_; }
    double ringFillValue() const { return ringFill(usedFraction_); }
    QString percentTextValue() const { return percentText_; }
    QString usedOfTotalTextValue() const { return usedOfTotal_; }
    QString wiredCompressedTextValue() const { return wiredCompressed_; }
    QString swapTextValue() const { return swap_; }
    QColor ringStartColor() const { return pressure_.ringStart; }
    QColor ringEndColor() const { return pressure_.ringEnd; }
    QColor badgeColor() const { return pressure_.badge; }
    QString badgeText() const { return pressure_.badgeText; }

    // Three maps, RAM, CPU, Disk: label, value, detail, tint, history (fractions).
    QVariantList statCells() const { return statCells_; }
    // Up to three maps, heaviest first: pid, name, rssText, dotColor.
    QVariantList previewRows() const { return previewRows_; }
    // Four maps: title, subtitle, symbol, action, section (the index openSection takes).
    QVariantList sectionRows() const { return sectionRows_; }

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
    // The "Tune-ups" rows and "See all".
    Q_INVOKABLE void openSection(int section);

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
    QVariantList statCellsFor(const system::PerformanceSnapshot* snapshot) const;
    // Replaces a list and announces it, when it differs.
    void replaceList(QVariantList& list, QVariantList value, void (OverviewViewModel::*changed)());

    bool hasSnapshot_ = false;
    double usedFraction_ = 0;
    QString percentText_;
    QString usedOfTotal_;
    QString wiredCompressed_;
    QString swap_;
    PressureLook pressure_ = pressureLook(system::MemoryPressure::normal);
    QVariantList statCells_;
    QVariantList previewRows_;
    QVariantList sectionRows_;
    double contextValue_ = -1;
    std::function<void()> memoryRelief_;
};

}  // namespace ormelin::screens::tuneup
