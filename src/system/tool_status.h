#pragma once

#include <QString>

#include "platform/command_outcome.h"

namespace ormelin::system {

// The run status of one Toolkit tool. A tool not started since the coordinator was created
// has no status entry at all; idle exists for the screens.
struct ToolStatus {
    enum class Kind { success, failure, idle, running };

    Kind kind = Kind::idle;
    QString message;  // the result text (success) or the error's description (failure)
    platform::CommandOutcome reason = {};  // failure: how the tool's command ended

    static ToolStatus success(QString message) { return {Kind::success, std::move(message)}; }
    static ToolStatus failure(platform::CommandOutcome reason)
    {
        auto message = QString::fromStdString(reason.description());
        return {Kind::failure, std::move(message), std::move(reason)};
    }
    static ToolStatus idle() { return {Kind::idle, {}}; }
    static ToolStatus running() { return {Kind::running, {}}; }

    // Equal when of the same kind; two successes also compare messages, two failures their
    // reasons (and so their messages).
    friend bool operator==(const ToolStatus& a, const ToolStatus& b)
    {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::failure)
            return a.reason == b.reason;
        return a.kind != Kind::success || a.message == b.message;
    }
};

}  // namespace ormelin::system
