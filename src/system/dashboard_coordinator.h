#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>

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
    Q_PROPERTY(int score READ score NOTIFY changed)
    Q_PROPERTY(double storageFraction READ storageFraction NOTIFY changed)
    Q_PROPERTY(double memoryFraction READ memoryFraction NOTIFY changed)
    Q_PROPERTY(int batteryHealth READ batteryHealth NOTIFY changed)
    Q_PROPERTY(qint64 storageUsed READ storageUsed NOTIFY changed)
    Q_PROPERTY(qint64 storageTotal READ storageTotal NOTIFY changed)
    Q_PROPERTY(qint64 memoryUsed READ memoryUsed NOTIFY changed)
    Q_PROPERTY(qint64 memoryTotal READ memoryTotal NOTIFY changed)
    Q_PROPERTY(QString memoryPressure READ memoryPressure NOTIFY changed)
    Q_PROPERTY(int batteryPercent READ batteryPercent NOTIFY changed)
    Q_PROPERTY(bool batteryCharging READ batteryCharging NOTIFY changed)
    Q_PROPERTY(int batteryCycleCount READ batteryCycleCount NOTIFY changed)
    Q_PROPERTY(QString uptime READ uptime NOTIFY changed)
    Q_PROPERTY(QList<int> healthHistory READ healthHistoryList NOTIFY changed)
    Q_PROPERTY(qint64 weeklyBytesFreed READ weeklyBytesFreed CONSTANT)
    Q_PROPERTY(qint64 weeklyScansRun READ weeklyScansRun CONSTANT)
    Q_PROPERTY(qint64 weeklyThreatsFound READ weeklyThreatsFound CONSTANT)
    Q_PROPERTY(QDateTime weekStartedAt READ weekStartedAtDateTime CONSTANT)
    Q_PROPERTY(QVariantList activity READ activityList CONSTANT)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)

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
    Q_INVOKABLE void startRefreshing();
    // Stops the periodic refresh (the screen calls it when it goes away).
    Q_INVOKABLE void stopRefreshing();
    bool isRefreshing() const { return !refreshTimer_.isNull(); }
    // The running refresh timer, or null.
    QTimer* refreshTimer() const { return refreshTimer_.data(); }

    std::chrono::milliseconds refreshInterval() const { return refreshInterval_; }
    void setRefreshInterval(std::chrono::milliseconds interval) { refreshInterval_ = interval; }

    // The health snapshot of fresh readings.
    HealthSnapshot computeHealth() const;

    // --- QML ---
    int score() const { return health_.score; }
    double storageFraction() const { return health_.storageFraction; }
    double memoryFraction() const { return health_.memoryFraction; }
    int batteryHealth() const { return health_.batteryHealth; }
    qint64 storageUsed() const { return storage_.used; }
    qint64 storageTotal() const { return storage_.total; }
    qint64 memoryUsed() const { return memory_.used; }
    qint64 memoryTotal() const { return memory_.total; }
    QString memoryPressure() const { return SystemProbe::Memory::rawValue(memory_.pressure); }
    int batteryPercent() const { return battery_.percent; }
    bool batteryCharging() const { return battery_.isCharging; }
    int batteryCycleCount() const { return battery_.cycleCount; }
    QList<int> healthHistoryList() const { return QList<int>(healthHistory_.begin(), healthHistory_.end()); }
    qint64 weeklyBytesFreed() const { return weekly_.bytesFreed; }
    qint64 weeklyScansRun() const { return weekly_.scansRun; }
    qint64 weeklyThreatsFound() const { return weekly_.threatsFound; }
    QDateTime weekStartedAtDateTime() const;
    QVariantList activityList() const;

signals:
    void changed();
    void refreshingChanged();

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
