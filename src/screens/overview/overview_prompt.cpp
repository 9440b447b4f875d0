/*
 * Holds one pending confirmation. open stores the content and the action and marks the prompt
 * pending, while update changes only what it shows. confirm or cancel clear the pending state.
 * Each step emits changed so QML's bound properties refresh.
 */
#include "screens/overview/overview_prompt.h"

#include <QVariantMap>

namespace ormelin::screens::overview {

OverviewPrompt::OverviewPrompt(QObject* parent) : QObject(parent) {}

void OverviewPrompt::open(Content content, std::function<void()> action)
{
    content_ = std::move(content);
    action_ = std::move(action);
    pending_ = true;
    emit changed();
}

void OverviewPrompt::update(Content content)
{
    // A closed prompt keeps its last content; updates arriving after it closed are dropped.
    if (!pending_)
        return;
    content_ = std::move(content);
    emit changed();
}

void OverviewPrompt::confirm()
{
    if (!pending_ || !content_.confirmEnabled)
        return;
    // The state is cleared before the action runs, so the action may open a new prompt without
    // losing it, and a second confirm does nothing.
    auto action = std::move(action_);
    action_ = nullptr;
    pending_ = false;
    emit changed();
    if (action)
        action();
}

void OverviewPrompt::cancel()
{
    if (!pending_)
        return;
    action_ = nullptr;
    pending_ = false;
    emit changed();
}

QVariantList OverviewPrompt::lineList() const
{
    QVariantList list;
    for (const auto& [label, value] : content_.lines)
        list.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    return list;
}

}  // namespace ormelin::screens::overview
