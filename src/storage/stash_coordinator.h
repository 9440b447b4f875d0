#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QCoroTask>

#include "platform/environment.h"
#include "platform/trash.h"
#include "storage/clutter_item.h"
#include "storage/downloads_folder_scanner.h"
#include "storage/duplicates_scanner.h"
#include "storage/large_files_scanner.h"
#include "storage/similar_images_scanner.h"

namespace ormelin::storage {

// The Stash module: runs the four finders one after another as one scan, keeps what each
// found, the user's selection and the size of the last move to the Trash. Lives on the GUI
// thread; the finders run on the thread pool.
class StashCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString phase READ phaseName NOTIFY stateChanged)            // idle, scanning, ready, error
    Q_PROPERTY(QString stage READ stageText NOTIFY stateChanged)            // while scanning
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)  // in the error state
    Q_PROPERTY(QString tab READ tabTitle WRITE setTabTitle NOTIFY tabChanged)
    Q_PROPERTY(QVariantList currentItems READ currentItemsForDisplay NOTIFY currentItemsChanged)
    Q_PROPERTY(qint64 currentTotalBytes READ currentTotalBytes NOTIFY currentItemsChanged)
    Q_PROPERTY(QVariantList categories READ categoriesForDisplay NOTIFY itemsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY selectionChanged)
    Q_PROPERTY(qint64 lastFreedBytes READ lastFreedBytes NOTIFY lastFreedBytesChanged)
    Q_PROPERTY(QStringList trashFailures READ trashFailuresForDisplay NOTIFY trashFailuresChanged)

public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Scanning {
        std::string stage;
        bool operator==(const Scanning&) const = default;
    };
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    struct Error {
        std::string message;
        bool operator==(const Error&) const = default;
    };
    using State = std::variant<Idle, Scanning, Ready, Error>;

    // One item the Trash refused, with the reason.
    struct TrashFailure {
        std::string id;
        std::string reason;
        bool operator==(const TrashFailure&) const = default;
    };

    // Moves one item to the Trash; platform::Trash by default.
    using TrashMover = std::function<platform::TrashMove(const std::filesystem::path&)>;

    static constexpr const char* largeFilesStage = "Looking for large files\u2026";
    static constexpr const char* duplicatesStage = "Hashing for duplicates\u2026";
    static constexpr const char* similarImagesStage = "Grouping similar images\u2026";
    static constexpr const char* downloadsStage = "Reading Downloads\u2026";

    explicit StashCoordinator(platform::Environment environment, QObject* parent = nullptr);
    ~StashCoordinator() override;

    // The finders, created once and used by every scan.
    LargeFilesScanner largeFiles;
    DuplicatesScanner duplicates;
    SimilarImagesScanner similarImages;
    DownloadsFolderScanner downloads;

    void setTrashMover(TrashMover mover) { moveToTrash_ = std::move(mover); }

    const State& state() const { return state_; }
    ClutterCategory tab() const { return tab_; }
    void setTab(ClutterCategory tab);
    const std::map<ClutterCategory, std::vector<ClutterItem>>& items() const { return items_; }
    const std::set<std::string>& selectedIDs() const { return selectedIDs_; }
    std::int64_t lastFreedBytes() const { return lastFreedBytes_; }
    const std::vector<TrashFailure>& trashFailures() const { return trashFailures_; }
    bool isScanning() const { return scanRunning_; }

    // The list of the tab on screen (empty before its finder has returned).
    std::vector<ClutterItem> currentItems() const;
    std::int64_t totalBytes(ClutterCategory category) const;
    // The items of the tab on screen whose id is selected, in list order.
    std::vector<ClutterItem> selectedItems() const;

    // Starts a scan of all four categories; ignored while one runs.
    Q_INVOKABLE void scan();
    // Stops following the running scan (its finders are asked to stop, their results are
    // dropped) and returns to idle with no results.
    Q_INVOKABLE void reset();
    void toggle(const std::string& id);
    // In the duplicates and similar-images tabs: keeps the newest member of every group and
    // selects the others, replacing the selection.
    Q_INVOKABLE void smartSelect();
    // Moves the selected items of the tab on screen to the Trash, one at a time. What moved
    // leaves every category (with anything listed inside a moved folder); a group left with
    // one member is no longer listed. What failed stays listed and selected, and is reported
    // in trashFailures.
    Q_INVOKABLE void trashSelected();

    // For the screens: an item's id as an opaque text, and back.
    static QString displayId(const std::string& id);
    Q_INVOKABLE void toggleDisplayId(const QString& displayId);
    Q_INVOKABLE bool isSelected(const QString& displayId) const;
    Q_INVOKABLE qint64 totalBytesFor(const QString& categoryTitle) const;

    QString phaseName() const;
    QString stageText() const;
    QString errorMessage() const;
    QString tabTitle() const;
    void setTabTitle(const QString& title);
    QVariantList currentItemsForDisplay() const;
    qint64 currentTotalBytes() const { return totalBytes(tab_); }
    QVariantList categoriesForDisplay() const;
    int selectedCount() const;
    qint64 selectedBytes() const;
    QStringList trashFailuresForDisplay() const;

signals:
    void stateChanged();
    void tabChanged();
    void itemsChanged();
    void currentItemsChanged();
    void selectionChanged();
    void lastFreedBytesChanged();
    void trashFailuresChanged();

private:
    QCoro::Task<> runScan(std::uint64_t generation, std::stop_token stop);
    void setState(State state);
    void setItems(ClutterCategory category, std::vector<ClutterItem> list);
    void setSelection(std::set<std::string> ids);
    void setLastFreedBytes(std::int64_t bytes);
    // Drops the found items, the selection, the freed figure and the trash failures.
    void clearResults();

    platform::Environment environment_;
    TrashMover moveToTrash_;
    State state_ = Idle{};
    ClutterCategory tab_ = ClutterCategory::largeFiles;
    std::map<ClutterCategory, std::vector<ClutterItem>> items_;
    std::set<std::string> selectedIDs_;
    std::int64_t lastFreedBytes_ = 0;
    std::vector<TrashFailure> trashFailures_;

    bool scanRunning_ = false;
    std::uint64_t generation_ = 0;  // a scan's results count only while this is its number
    std::unique_ptr<std::stop_source> stopSource_;
};

}  // namespace ormelin::storage
