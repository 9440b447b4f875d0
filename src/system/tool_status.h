#pragma once

#include <QString>

#include <cstdint>

#include "platform/command_outcome.h"

namespace ormelin::system {

// The run status of one Toolkit tool. A tool not started since the coordinator was created
// has no status entry at all; idle exists for the screens.
struct ToolStatus {
    enum class Kind { success, failure, idle, running };

    Kind kind = Kind::idle;
    QString message;  // the result text (success) or the error's description (failure)
    platform::CommandOutcome reason = {};  // failure: how the tool's command ended
    std::int64_t deletedBytes = 0;  // success or failure: what the tool deleted for good (emptying the Trash)
    bool nothingToDo = false;       // success: there was nothing to do (nothing changed)

    static ToolStatus success(QString message, std::int64_t deletedBytes = 0, bool nothingToDo = false)
    {
        return {Kind::success, std::move(message), {}, deletedBytes, nothingToDo};
    }
    static ToolStatus failure(platform::CommandOutcome reason)
    {
        auto message = QString::fromStdString(reason.description());
        const auto deleted = reason.deletedBytes;
        return {Kind::failure, std::move(message), std::move(reason), deleted};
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
