/*
 * Accepts a feed address only if it parses in strict mode, has the scheme http or https in any
 * letter case, and names a host.
 */
#include "apps/update_feed.h"

#include <QUrl>

namespace ormelin::apps {

bool isOpenableFeedURL(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const auto scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace ormelin::apps
