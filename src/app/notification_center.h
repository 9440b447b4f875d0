#pragma once

#include <QObject>
#include <QString>

namespace ormelin::app {

// Named notifications inside the application: the "Ask AI…" command posts
// "OrmelinOpenAgent", and every root view that is on screen listens for it.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    static NotificationCenter& instance();

    Q_INVOKABLE void post(const QString& name);

signals:
    void posted(const QString& name);
};

inline const QString openAgentNotification = QStringLiteral("OrmelinOpenAgent");

}  // namespace ormelin::app
