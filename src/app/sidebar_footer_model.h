#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace ormelin::app {

// The sidebar's health card: the free share of the home volume as a percentage (100 less
// df's Use%), a coloured bar and a line of the used bytes of used + available ones, all from
// one storage reading, so the percentage and the bytes line always agree; and the version
// line below the card. The figures stay current while the card is shown: read again every
// refreshInterval (a statvfs, as the Dashboard reads it every five seconds) and whenever
// refresh() is called, after an action that changes what the disk holds.
class SidebarFooterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double health READ health NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString colourName READ colourName NOTIFY changed)
    Q_PROPERTY(QString usageText READ usageText NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)  // "Computer Health"

public:
    struct Reading {
        std::int64_t used = 0;
        std::int64_t total = 1;
        std::int64_t available = total - used;  // the percentage is of used + available, as df's
    };
    using StorageReader = std::function<Reading()>;

    explicit SidebarFooterModel(StorageReader reader, QString version = QStringLiteral(ORMELIN_VERSION),
                                QObject* parent = nullptr);

    // Takes a fresh storage reading and updates every figure from it; `changed` is emitted
    // only when a figure shown differs.
    Q_INVOKABLE void refresh();
    // Refreshes once at once, then every refreshInterval until stopRefreshing (the card
    // calls them when it is shown and when it goes). Calling it again starts the interval anew.
    Q_INVOKABLE void startRefreshing();
    Q_INVOKABLE void stopRefreshing();
    bool isRefreshing() const { return timer_.isActive(); }

    std::chrono::milliseconds refreshInterval() const { return timer_.intervalAsDuration(); }
    void setRefreshInterval(std::chrono::milliseconds interval);
    // Where the readings come from (tests give readings of their own).
    void setStorageReader(StorageReader reader) { reader_ = std::move(reader); }

    double health() const { return health_; }
    QString percentText() const;
    QString colourName() const;
    QString usageText() const { return usageText_; }
    QString versionText() const { return QStringLiteral("v") + version_; }
    static QString title();

signals:
    void changed();

private:
    StorageReader reader_;
    QString version_;
    double health_ = 0.5;
    int freePercent_ = 50;
    QString usageText_;
    QTimer timer_;
};

}  // namespace ormelin::app
