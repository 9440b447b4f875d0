#pragma once

#include <QString>
#include <QUuid>

namespace ormelin::advisor {

// One message of the advisor conversation.
struct AgentMessage {
    // A `system` message is a context chip: its text is the title of a context that joined
    // the conversation. It is shown but never sent to the tool.
    enum class Role { user, assistant, system };

    QUuid id;
    Role role = Role::user;
    QString text;
    bool isStreaming = false;  // true only for the reply that is still arriving

    // A message with a new random id.
    static AgentMessage make(Role role, QString text, bool isStreaming = false);

    friend bool operator==(const AgentMessage&, const AgentMessage&) = default;
};

// "user", "assistant" or "system", as QML reads it.
QString roleName(AgentMessage::Role role);

}  // namespace ormelin::advisor
