/*
 * Holds one open question and the callbacks for its answers. open replaces everything and emits
 * changed; update only swaps what an open question shows, and only when it differs. The getters
 * give empty or false while nothing is open. confirm, confirmAlternative and cancel all end in
 * answer. It clears the state and emits before running the callback, so a callback that asks again
 * leaves its new question open.
 */
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::ui {

void ConfirmationPrompt::open(int action, Confirmation confirmation, std::function<void()> proceed,
                              std::function<void()> alternative)
{
    // Asking while a question is open drops its callbacks without running them.
    confirmation_ = std::move(confirmation);
    action_ = action;
    proceed_ = std::move(proceed);
    alternative_ = std::move(alternative);
    emit changed();
}

void ConfirmationPrompt::update(Confirmation confirmation)
{
    if (!confirmation_ || *confirmation_ == confirmation)
        return;
    confirmation_ = std::move(confirmation);
    emit changed();
}

QString ConfirmationPrompt::title() const
{
    return confirmation_ ? confirmation_->title : QString();
}

QString ConfirmationPrompt::message() const
{
    return confirmation_ ? confirmation_->message : QString();
}

QList<ConfirmationLine> ConfirmationPrompt::lines() const
{
    return confirmation_ ? QList<ConfirmationLine>(confirmation_->lines.begin(), confirmation_->lines.end())
                         : QList<ConfirmationLine>();
}

QString ConfirmationPrompt::note() const
{
    return confirmation_ ? confirmation_->note : QString();
}

QString ConfirmationPrompt::confirmText() const
{
    return confirmation_ ? confirmation_->confirmText : QString();
}

bool ConfirmationPrompt::destructive() const
{
    return confirmation_ && confirmation_->destructive;
}

bool ConfirmationPrompt::confirmEnabled() const
{
    return confirmation_ && confirmation_->confirmEnabled;
}

QString ConfirmationPrompt::alternativeText() const
{
    return confirmation_ ? confirmation_->alternativeText : QString();
}

bool ConfirmationPrompt::alternativeDestructive() const
{
    return confirmation_ && confirmation_->alternativeDestructive;
}

bool ConfirmationPrompt::cancelIsDefault() const
{
    return confirmation_ && (confirmation_->destructive || confirmation_->alternativeDestructive);
}

void ConfirmationPrompt::confirm()
{
    if (!confirmation_ || !confirmation_->confirmEnabled)
        return;
    // The callback is moved out, so it cannot run a second time.
    answer(std::move(proceed_));
}

void ConfirmationPrompt::confirmAlternative()
{
    // The second way also waits for confirmEnabled.
    if (!confirmation_ || !confirmation_->confirmEnabled || confirmation_->alternativeText.isEmpty())
        return;
    answer(std::move(alternative_));
}

void ConfirmationPrompt::cancel()
{
    if (!confirmation_)
        return;
    answer(nullptr);
}

void ConfirmationPrompt::answer(std::function<void()> run)
{
    // Closed before it runs: what it runs may ask again.
    proceed_ = nullptr;
    alternative_ = nullptr;
    confirmation_.reset();
    emit changed();
    // The callback may be empty, for cancel or an ask given none.
    if (run)
        run();
}

}  // namespace ormelin::ui
