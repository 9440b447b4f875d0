/*
 * Maps each login item kind to its fixed text and back; kindFromRawValue tries the four kinds'
 * texts in turn, so only an exact, case-sensitive match gives a kind.
 */
#include "system/login_item.h"

namespace ormelin::system {

QString LoginItem::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::app:
        return QStringLiteral("app");
    case Kind::launchAgent:
        return QStringLiteral("launchAgent");
    case Kind::helper:
        return QStringLiteral("helper");
    case Kind::daemon:
        return QStringLiteral("daemon");
    }
    return {};
}

std::optional<LoginItem::Kind> LoginItem::kindFromRawValue(QStringView text)
{
    for (auto kind : {Kind::app, Kind::launchAgent, Kind::helper, Kind::daemon})
        if (text == rawValue(kind))
            return kind;
    return std::nullopt;
}

}  // namespace ormelin::system
