#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/full_disk_access.h"
#include "platform/environment.h"
#include "ui/kit/file_manager_reveal.h"

class QThreadPool;

namespace ormelin::app {

// What the Deep Clean screen's banner says about the folders its scan cannot read. The
// probe lists the cache folders, which may hold a hundred thousand entries, so it never runs
// on the window's thread: `probe` starts it on a worker and returns at once, and the notice
// changes when the answer arrives. One probe runs at a time; asking again while one runs
// runs it once more after it, however often it was asked meanwhile, so the last answer is
// never older than the last request.
class FolderAccessProbe : public QObject {
    Q_OBJECT
    // The notice's title, empty while every folder can be read (or before the first answer).
    Q_PROPERTY(QString title READ title NOTIFY noticeChanged)
    Q_PROPERTY(QString message READ message NOTIFY noticeChanged)
    Q_PROPERTY(QStringList lines READ lines NOTIFY noticeChanged)
    // True from a request until the answer to the last one is in.
    Q_PROPERTY(bool probing READ probing NOTIFY probingChanged)

public:
    // What a probe does on the worker: unreadableScanFolders unless a test gives another.
    using Probe = std::function<std::vector<UnreadableFolder>(const platform::Environment&)>;

    explicit FolderAccessProbe(platform::Environment environment, Probe probe = unreadableScanFolders,
                               QObject* parent = nullptr);

    // Probes again (see above).
    Q_INVOKABLE void probe();
    // Shows the folder the notice names first in the file manager, through the screen's
    // `fileManager`, which says why when it cannot.
    Q_INVOKABLE void showFolder(ormelin::ui::FileManagerReveal* fileManager) const;

    const FolderAccessNotice& notice() const { return notice_; }
    QString title() const { return notice_.title; }
    QString message() const { return notice_.message; }
    QStringList lines() const { return notice_.lines; }
    bool probing() const { return running_; }
    // How many probes have answered so far.
    int answers() const { return answers_; }

    // The pool the probe runs on: the application's shared pool unless set.
    void setWorkerPool(QThreadPool* pool) { pool_ = pool; }

signals:
    void noticeChanged();
    void probingChanged();

private:
    QCoro::Task<> run();
    void setRunning(bool running);

    platform::Environment environment_;
    Probe probe_;
    QThreadPool* pool_ = nullptr;
    FolderAccessNotice notice_;
    bool running_ = false;
    bool requestedAgain_ = false;  // asked for while a probe ran
    int answers_ = 0;
};

}  // namespace ormelin::app
