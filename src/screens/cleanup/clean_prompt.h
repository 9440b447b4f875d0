#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

#include "screens/cleanup/clean_confirmation.h"

namespace ormelin::screens::cleanup {

// A confirmation waiting for the user's answer: the question a screen's dialog shows and
// what happens when the user goes ahead. One at a time; asking again replaces it.
class CleanPrompt : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // { label, value } per line; the last line is the total.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmTitle NOTIFY changed)
    // The button that goes ahead is drawn in red: it removes files for good.
    Q_PROPERTY(bool destructive READ destructive NOTIFY changed)

public:
    using QObject::QObject;

    void ask(CleanConfirmation confirmation, std::function<void()> proceed);

    bool pending() const { return confirmation_.has_value(); }
    const std::optional<CleanConfirmation>& confirmation() const { return confirmation_; }
    QString title() const { return confirmation_ ? confirmation_->title : QString(); }
    QString message() const { return confirmation_ ? confirmation_->message : QString(); }
    QVariantList lines() const;
    QString confirmTitle() const { return confirmation_ ? confirmation_->confirmTitle : QString(); }
    bool destructive() const { return confirmation_ && confirmation_->destructive; }

    // Goes ahead with what was asked, once; nothing when nothing is pending.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    std::optional<CleanConfirmation> confirmation_;
    std::function<void()> proceed_;
};

}  // namespace ormelin::screens::cleanup
