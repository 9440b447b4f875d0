#pragma once

#include <QString>

namespace ormelin::apps {

// An application's update-feed address comes from its own Info.plist; it is opened only
// when it is a web address (scheme http or https, in any letter case) with a host.
bool isOpenableFeedURL(const QString& address);

}  // namespace ormelin::apps
