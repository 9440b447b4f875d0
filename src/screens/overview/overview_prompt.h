#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>

namespace ormelin::screens::overview {

// A question the screens ask before they act: open while pending, with a title, a message,
// lines of label and value, and the button that goes ahead. Confirming runs the action it
// was opened with; cancelling drops it.
class OverviewPrompt : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ isPending NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lineList NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmTitle NOTIFY changed)
    Q_PROPERTY(bool destructive READ isDestructive NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ isConfirmEnabled NOTIFY changed)

public:
    struct Content {
        QString title = {};
        QString message = {};
        std::vector<std::pair<QString, QString>> lines = {};
        QString confirmTitle = {};
        bool destructive = false;
        bool confirmEnabled = true;
    };

    explicit OverviewPrompt(QObject* parent = nullptr);

    // Opens the prompt (replacing one that is open) with the action that confirming runs.
    void open(Content content, std::function<void()> action);
    // Changes what an open prompt shows; its action stays.
    void update(Content content);

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

    bool isPending() const { return pending_; }
    const Content& content() const { return content_; }
    QString title() const { return content_.title; }
    QString message() const { return content_.message; }
    QVariantList lineList() const;
    QString confirmTitle() const { return content_.confirmTitle; }
    bool isDestructive() const { return content_.destructive; }
    bool isConfirmEnabled() const { return content_.confirmEnabled; }

signals:
    void changed();

private:
    bool pending_ = false;
    Content content_;
    std::function<void()> action_;
};

}  // namespace ormelin::screens::overview
