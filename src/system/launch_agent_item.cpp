/*
 * Maps each Scope to the text it is stored as, and maps that text back.
 */
#include "system/launch_agent_item.h"

namespace ormelin::system {

QString LaunchAgentItem::rawValue(Scope scope)
{
    switch (scope) {
    case Scope::userAgent:
        return QStringLiteral("userAgent");
    case Scope::globalAgent:
        return QStringLiteral("globalAgent");
    case Scope::globalDaemon:
        return QStringLiteral("globalDaemon");
    }
    // Reached only for a value outside the three enumerators; the empty text it returns is never
    // accepted by scopeFromRawValue.
    return {};
}

std::optional<LaunchAgentItem::Scope> LaunchAgentItem::scopeFromRawValue(QStringView text)
{
    for (auto scope : {Scope::userAgent, Scope::globalAgent, Scope::globalDaemon})
        if (text == rawValue(scope))
            return scope;
    return std::nullopt;
}

}  // namespace ormelin::system
