#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

#include "screens/tuneup/performance_coordinator_view_model.h"

namespace ormelin::screens::tuneup {

// The Tune Up module's root: which page fills the module (the overview, or the section the
// coordinator has selected), whether the toolbar shows the "Overview" back button, and the
// live-statistics timer. While the module is shown one repeating timer, parked in the
// coordinator, calls liveRefreshTick every two seconds; a second showing without a hiding
// in between adds none, and hiding stops and drops it.
class PerformanceViewModel : public PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(QUrl page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString pageName READ pageName NOTIFY pageChanged)
    Q_PROPERTY(bool showsBackButton READ showsBackButton NOTIFY pageChanged)

public:
    explicit PerformanceViewModel(QObject* parent = nullptr);
    ~PerformanceViewModel() override;

    QUrl page() const;
    QString pageName() const;
    bool showsBackButton() const;

    // The back button: the overview again.
    Q_INVOKABLE void goBack();
    // A section by its index (processes 0, login items 1, launch agents 2, maintenance 3).
    Q_INVOKABLE void openSection(int section);

    // The screen came on / went off the window.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();

    // The timer's interval; tests shorten it. Applies to timers started afterwards.
    void setLiveRefreshInterval(std::chrono::milliseconds interval) { interval_ = interval; }

signals:
    void pageChanged();

protected:
    void follow(Change change) override;

private:
    std::chrono::milliseconds interval_ = system::PerformanceCoordinator::liveRefreshInterval;
    bool shown_ = false;
};

}  // namespace ormelin::screens::tuneup
