#pragma once

#include <QString>

namespace ormelin::system {

// The run status of one Toolkit tool. A tool not started since the coordinator was created
// has no status entry at all; idle exists for the screens.
struct ToolStatus {
    enum class Kind { success, failure, idle, running };

    Kind kind = Kind::idle;
    QString message;  // the result text (success) or the error's description (failure)

    static ToolStatus success(QString message) { return {Kind::success, std::move(message)}; }
    static ToolStatus failure(QString message) { return {Kind::failure, std::move(message)}; }
    static ToolStatus idle() { return {Kind::idle, {}}; }
    static ToolStatus running() { return {Kind::running, {}}; }

    // Equal when of the same kind; two successes or two failures also compare messages.
    friend bool operator==(const ToolStatus& a, const ToolStatus& b)
    {
        if (a.kind != b.kind)
            return false;
        return (a.kind != Kind::success && a.kind != Kind::failure) || a.message == b.message;
    }
};

}  // namespace ormelin::system
