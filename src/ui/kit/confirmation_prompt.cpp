#include "ui/kit/confirmation_prompt.h"

namespace ormelin::ui {

void ConfirmationPrompt::open(int action, Confirmation confirmation, std::function<void()> proceed)
{
    confirmation_ = std::move(confirmation);
    action_ = action;
    proceed_ = std::move(proceed);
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

void ConfirmationPrompt::confirm()
{
    if (!confirmation_ || !confirmation_->confirmEnabled)
        return;
    // Closed before it runs: what it runs may ask again.
    auto proceed = std::move(proceed_);
    proceed_ = nullptr;
    confirmation_.reset();
    emit changed();
    if (proceed)
        proceed();
}

void ConfirmationPrompt::cancel()
{
    if (!confirmation_)
        return;
    proceed_ = nullptr;
    confirmation_.reset();
    emit changed();
}

}  // namespace ormelin::ui
