#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace ormelin::screens::storage {

// Where a move of storage items to the Trash stands, as both storage screens show it:
// the progress while it runs, then what it moved (in the result words of
// ui::RemovalResult, as the Dashboard's record says it) and what it could not move.
struct TrashMoveOutcome {
    Q_GADGET
    Q_PROPERTY(bool isTrashing MEMBER isTrashing)
    Q_PROPERTY(QString progressText MEMBER progressText)
    Q_PROPERTY(bool showsFreed MEMBER showsFreed)
    Q_PROPERTY(QString freedText MEMBER freedText)
    Q_PROPERTY(QString failureTitle MEMBER failureTitle)
    Q_PROPERTY(QStringList failureLines MEMBER failureLines)

public:
    bool isTrashing = false;
    QString progressText;  // "Moving to the Trash… 3 of 10" while it runs
    bool showsFreed = false;  // the notice of the last move: once it moved a byte or more
    QString freedText;     // "12 MB moved to the Trash"
    // "2 items couldn't be moved"; "Nothing was moved or freed: 1 item couldn't be moved"
    // when nothing moved; empty when all moved.
    QString failureTitle;
    QStringList failureLines;  // one per item that stayed: its name and the reason, as ui::visibleMessage shows them
    QString spokenText;    // once one ended: what moved and what stayed, as a screen reader hears it

    // What a coordinator reports of its last move.
    struct Report {
        bool trashing = false;
        int done = 0;
        int total = 0;
        std::int64_t freedBytes = 0;  // what the moved items take, now in the Trash
        int failed = 0;
        QStringList failureLines;
        // Why each stayed, as a sentence that names the item: what a screen reader hears
        // (the lines when empty).
        QStringList failureReasons;
    };
    // The screen formats the bytes its own way.
    static TrashMoveOutcome of(const Report& report, const std::function<QString(std::int64_t)>& formatBytes);

    // The report of a storage coordinator (Stash or Disk Map); none without one.
    template <typename Coordinator>
    static TrashMoveOutcome of(const Coordinator* coordinator, const std::function<QString(std::int64_t)>& formatBytes)
    {
        if (!coordinator)
            return {};
        QStringList reasons;
        for (const auto& failure : coordinator->trashFailures())
            reasons << QString::fromStdString(failure.reason);
        return of(Report{.trashing = coordinator->isTrashing(),
                         .done = coordinator->trashDoneCount(),
                         .total = coordinator->trashTotalCount(),
                         .freedBytes = coordinator->lastFreedBytes(),
                         .failed = int(coordinator->trashFailures().size()),
                         .failureLines = coordinator->trashFailuresForDisplay(),
                         .failureReasons = reasons},
                  formatBytes);
    }

    friend bool operator==(const TrashMoveOutcome&, const TrashMoveOutcome&) = default;
};

}  // namespace ormelin::screens::storage
