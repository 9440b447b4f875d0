#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "platform/environment.h"

namespace ormelin::app {

// Keeps one window per user and home. The first start listens on a local socket named for
// the user and the folders it works on (home, data, settings, system root); a later start
// connects, hands over the module it was asked for, and ends once the first has answered.
//
// The socket is in the kernel's abstract namespace: nothing is written to disk, so a
// crashed instance leaves nothing stale behind. Both ends check the other's user id
// (SO_PEERCRED): another user's process is neither obeyed nor told anything.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        primary,     // this process listens: it shows the window
        forwarded,   // the running instance took the request: end with status 0
        unanswered,  // an instance of this user runs but did not answer in time
        alone,       // the name is taken by someone else: run without the guarantee
    };

    static QString serverName(const platform::Environment& environment);

    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // Becomes the primary instance, or hands `module` (a title, or empty) to the running one.
    // A running window answers from its event loop, which may still be busy loading the window.
    Role claim(const QString& module, int timeoutMs = 10000);

signals:
    // A later start asked for the window, with the module it was given (or empty).
    void activationRequested(const QString& module);

private:
    void serve();

    QString name_;
    QLocalServer server_;
};

}  // namespace ormelin::app
