#pragma once

#include <QString>

#include "platform/command_outcome.h"

namespace ormelin::system {

// The status a maintenance task shows. A kind that has not been started has no status
// entry at all; idle exists for the screens.
struct MaintenanceTaskStatus {
    enum class Kind { success, failure, idle, running };

    Kind kind = Kind::idle;
    QString message;  // the result text (success) or the error's description (failure)
    // failure: how the task's command ended (a failure of the task's own work is failed, -1)
    platform::CommandOutcome reason = {};

    static MaintenanceTaskStatus success(QString message) { return {Kind::success, std::move(message)}; }
    static MaintenanceTaskStatus failure(QString message)
    {
        auto reason = platform::CommandOutcome::failed(-1, message.toStdString());
        return {Kind::failure, std::move(message), std::move(reason)};
    }
    static MaintenanceTaskStatus failure(platform::CommandOutcome reason)
    {
        auto message = QString::fromStdString(reason.description());
        return {Kind::failure, std::move(message), std::move(reason)};
    }
    static MaintenanceTaskStatus idle() { return {Kind::idle, {}}; }
    static MaintenanceTaskStatus running() { return {Kind::running, {}}; }

    // Equal when of the same kind; two successes or two failures also compare messages.
    friend bool operator==(const MaintenanceTaskStatus& a, const MaintenanceTaskStatus& b)
    {
        if (a.kind != b.kind)
            return false;
        return (a.kind != Kind::success && a.kind != Kind::failure) || a.message == b.message;
    }
};

}  // namespace ormelin::system
