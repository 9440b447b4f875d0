/*
 * Swaps the coordinator a view model follows, moving its connections to the new one, and relays
 * announcements to the window's announcer.
 */
#include "ui/kit/coordinator_view_model.h"

#include "ui/kit/announcer.h"

namespace ormelin::ui {

CoordinatorViewModel::CoordinatorViewModel(QObject* parent) : QObject(parent) {}

void CoordinatorViewModel::setCoordinatorObject(QObject* coordinator)
{
    // An object of the wrong type becomes null, so setting one clears the current coordinator.
    if (coordinator && !follows(coordinator))
        coordinator = nullptr;
    if (coordinator_ == coordinator)
        return;
    // Drops every connection from the old coordinator to this view model.
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_)
        connectCoordinator(*coordinator_);
    coordinatorReplaced();
    emit coordinatorChanged();
}

void CoordinatorViewModel::announce(const QString& text)
{
    announce(text, nullptr);
}

void CoordinatorViewModel::announce(const QString& text, const QObject* topic)
{
    // Blank or whitespace-only text is neither emitted nor announced.
    if (text.trimmed().isEmpty())
        return;
    emit announced(text);
    ui::announce(this, text, topic);
}

void CoordinatorViewModel::withdrawAnnouncements(const QObject* topic)
{
    ui::withdrawAnnouncements(this, topic);
}

}  // namespace ormelin::ui
