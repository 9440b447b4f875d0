#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "platform/environment.h"
#include "platform/user_defaults.h"
#include "system/activity_entry.h"
#include "system/health_snapshot.h"
#include "system/system_probe.h"
#include "system/weekly_stats.h"

namespace ormelin::system {

// The model behind the Dashboard screen, on the GUI thread: the health score with the
// storage, memory and battery readings it comes from, the uptime, the last 30 scores (kept
// in the user defaults and written after every new score), and the stored weekly figures and
// activity list, read once when it is created. While the screen is shown it refreshes every
// five seconds. The screen creates one each time it is shown.
class DashboardCoordinator : public QObject {
    Q_OBJECT

public:
    static constexpr const char* weeklyKey = "ormelin.dashboard.weekly";
    static constexpr const char* historyKey = "ormelin.dashboard.healthHistory";
    static constexpr const char* activityKey = "ormelin.dashboard.activity";

    // The four synchronous readings the Dashboard takes.
    struct Probes {
        std::function<SystemProbe::Storage()> storage;
        std::function<SystemProbe::Memory()> memory;
        std::function<SystemProbe::Battery()> battery;
        std::function<QString()> uptime;

        // SystemProbe over the environment's home, /proc and /sys.
        static Probes system(const platform::Environment& environment);
    };

    // SystemProbe readings, the user defaults under the environment's config home, the
    // system's week calendar and the environment's clock.
    explicit DashboardCoordinator(platform::Environment environment, QObject* parent = nullptr);
    DashboardCoordinator(platform::Environment environment, Probes probes, WeekCalendar calendar,
                         QObject* parent = nullptr);

    const HealthSnapshot& health() const { return health_; }
    const SystemProbe::Storage& storage() const { return storage_; }
    const SystemProbe::Memory& memory() const { return memory_; }
    const SystemProbe::Battery& battery() const { return battery_; }
    const QString& uptime() const { return uptime_; }
    const WeeklyStats& weekly() const { return weekly_; }
    const std::vector<int>& healthHistory() const { return healthHistory_; }
    const std::vector<ActivityEntry>& activity() const { return activity_; }
    // True once a health score could not be written to the settings file (a full disk): the
    // failure is logged once and the Dashboard says its record was not saved.
    bool historyNotSaved() const { return historyNotSaved_; }

    // Refreshes once at once, then every refreshInterval until stopRefreshing. Calling it
    // again replaces the running timer.
    void startRefreshing();
    // Stops the periodic refresh (the screen calls it when it goes away).
    void stopRefreshing();
    bool isRefreshing() const { return !refreshTimer_.isNull(); }
    // The running refresh timer, or null.
    QTimer* refreshTimer() const { return refreshTimer_.data(); }

    std::chrono::milliseconds refreshInterval() const { return refreshInterval_; }
    void setRefreshInterval(std::chrono::milliseconds interval) { refreshInterval_ = interval; }

    // The health snapshot of fresh readings.
    HealthSnapshot computeHealth() const;

signals:
    void changed();

private:
    void refresh();
    void appendHistory(int score);
    void saveHistory();

    platform::Environment environment_;
    Probes probes_;
    WeekCalendar calendar_;
    platform::UserDefaults defaults_;

    HealthSnapshot health_;
    SystemProbe::Storage storage_;
    SystemProbe::Memory memory_;
    SystemProbe::Battery battery_;
    QString uptime_;
    WeeklyStats weekly_;
    std::vector<int> healthHistory_;
    std::vector<ActivityEntry> activity_;
    bool historyNotSaved_ = false;

    QPointer<QTimer> refreshTimer_;
    std::chrono::milliseconds refreshInterval_{5000};
};

}  // namespace ormelin::system
