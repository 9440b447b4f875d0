#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ormelin::ui {

// One line of a confirmation: what an action takes and how much of it. A detail line is
// drawn smaller, indented under the line before it. The label wraps rather than being cut;
// `fullText`, when the label is a shortened form (a path with the home as "~"), is what the
// line stands for in full, shown on hover.
struct ConfirmationLine {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool detail MEMBER detail)
    Q_PROPERTY(QString fullText MEMBER fullText)

public:
    QString label;
    QString value;
    bool detail = false;
    QString fullText;  // empty: the label is the whole text

    friend bool operator==(const ConfirmationLine&, const ConfirmationLine&) = default;
};

// A question put to the user before an action: what will happen, line by line what it
// takes, an optional warning, and the button that goes ahead. A question that ends
// something (either way ahead is destructive: it deletes for good, removes, ends a
// process) opens on Cancel, every time.
struct Confirmation {
    QString title;
    QString message;
    std::vector<ConfirmationLine> lines;
    QString note;                // a warning under the lines; empty for none
    QString confirmText;         // the button that goes ahead
    bool destructive = false;    // that button is red: what it does cannot be undone
    bool confirmEnabled = true;  // false: the question is shown, but cannot be agreed to yet
    // A second way to go ahead, beside the first ("Force Quit" beside "Quit"); empty for none.
    // It is never the default: Enter takes the first, or Cancel when either way ends something.
    QString alternativeText;
    bool alternativeDestructive = false;  // that button is red

    friend bool operator==(const Confirmation&, const Confirmation&) = default;
};

// The confirmation a screen waits on, as ConfirmDialog shows it: one question at a time,
// keyed by the screen's own action enum, with what runs when the user goes ahead. Asking
// again replaces the open question; confirming runs its action once; cancelling drops it.
// A question may offer a second way to go ahead (Confirmation::alternativeText), with what
// runs for it: confirmAlternative() runs that one instead, also once.
class ConfirmationPrompt : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QList<ormelin::ui::ConfirmationLine> lines READ lines NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY changed)
    Q_PROPERTY(bool destructive READ destructive NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    Q_PROPERTY(QString alternativeText READ alternativeText NOTIFY changed)
    Q_PROPERTY(bool alternativeDestructive READ alternativeDestructive NOTIFY changed)
    Q_PROPERTY(bool cancelIsDefault READ cancelIsDefault NOTIFY changed)

public:
    using QObject::QObject;

    // Asks about `action`; `proceed` runs if the user goes ahead.
    template <typename Action>
    void ask(Action action, Confirmation confirmation, std::function<void()> proceed)
    {
        open(static_cast<int>(action), std::move(confirmation), std::move(proceed), nullptr);
    }
    // Asks about `action` with two ways to go ahead: `proceed` for confirmText, `alternative`
    // for alternativeText.
    template <typename Action>
    void ask(Action action, Confirmation confirmation, std::function<void()> proceed, std::function<void()> alternative)
    {
        open(static_cast<int>(action), std::move(confirmation), std::move(proceed), std::move(alternative));
    }
    // Changes what the open question shows (a total that moved); its action stays.
    void update(Confirmation confirmation);

    bool pending() const { return confirmation_.has_value(); }
    // The action asked about, or none while nothing is asked.
    template <typename Action>
    std::optional<Action> action() const
    {
        return confirmation_ ? std::optional<Action>(static_cast<Action>(action_)) : std::nullopt;
    }
    const std::optional<Confirmation>& confirmation() const { return confirmation_; }

    QString title() const;
    QString message() const;
    QList<ConfirmationLine> lines() const;
    QString note() const;
    QString confirmText() const;
    bool destructive() const;
    bool confirmEnabled() const;
    QString alternativeText() const;
    bool alternativeDestructive() const;
    // Whether the question opens on Cancel, which Enter then takes: it ends something.
    bool cancelIsDefault() const;

    // Goes ahead once; nothing while nothing is asked or the question cannot be agreed to.
    Q_INVOKABLE void confirm();
    // Goes ahead the second way once; nothing while the question offers none.
    Q_INVOKABLE void confirmAlternative();
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    void open(int action, Confirmation confirmation, std::function<void()> proceed, std::function<void()> alternative);
    // Closes the question and runs `run`, once.
    void answer(std::function<void()> run);

    std::optional<Confirmation> confirmation_;
    int action_ = 0;
    std::function<void()> proceed_;
    std::function<void()> alternative_;
};

}  // namespace ormelin::ui
