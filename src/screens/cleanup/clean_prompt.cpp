/*
 * Holds one pending confirmation and its continuation, exposes their parts to QML, and emits
 * changed on every ask, confirm and cancel.
 */
#include "screens/cleanup/clean_prompt.h"

#include <QVariantMap>

namespace ormelin::screens::cleanup {

void CleanPrompt::ask(CleanConfirmation confirmation, std::function<void()> proceed)
{
    confirmation_ = std::move(confirmation);
    proceed_ = std::move(proceed);
    emit changed();
}

QVariantList CleanPrompt::lines() const
{
    QVariantList list;
    if (confirmation_)
        for (const auto& line : confirmation_->lines)
            list.append(QVariantMap{{"label", line.label}, {"value", line.value}});
    return list;
}

void CleanPrompt::confirm()
{
    if (!confirmation_)
        return;
    // The continuation is moved out and the state cleared before it runs, so a continuation that
    // asks again is not wiped and a second confirm finds nothing pending.
    auto proceed = std::move(proceed_);
    confirmation_.reset();
    proceed_ = nullptr;
    emit changed();
    if (proceed)
        proceed();
}

void CleanPrompt::cancel()
{
    if (!confirmation_)
        return;
    confirmation_.reset();
    proceed_ = nullptr;
    emit changed();
}

}  // namespace ormelin::screens::cleanup
