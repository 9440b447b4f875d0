/*
 * Creates conversation messages with fresh random ids, which the controller uses to find a reply's
 * row again, and maps each role to the name QML reads.
 */
#include "advisor/agent_message.h"

namespace ormelin::advisor {

AgentMessage AgentMessage::make(Role role, QString text, bool isStreaming)
{
    return AgentMessage{.id = QUuid::createUuid(), .role = role, .text = std::move(text), .isStreaming = isStreaming};
}

QString roleName(AgentMessage::Role role)
{
    switch (role) {
    case AgentMessage::Role::user:
        return QStringLiteral("user");
    case AgentMessage::Role::assistant:
        return QStringLiteral("assistant");
    case AgentMessage::Role::system:
        return QStringLiteral("system");
    }
    // Reached only for a role value outside the enum.
    return {};
}

}  // namespace ormelin::advisor
