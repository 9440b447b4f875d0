#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "apps/installed_app.h"
#include "platform/apt_policy.h"

namespace ormelin::apps {

// A package's channel: the archive and suite apt takes its candidate from
// ("deb.debian.org/debian-security bookworm-security/main"), opened in the software centre.
UpdateChannel aptChannel(const platform::AptOrigin& origin, std::string_view componentId);

// A Flatpak's channel: the remote it was installed from, opened in the software centre.
UpdateChannel flatpakChannel(std::string_view remote, std::string_view componentId);

// An AppImage's channel from its update information: "gh-releases-zsync|owner|repo|…" is
// that project's releases page, "zsync|<address>" the address (a web address only),
// "pling-v1-zsync|<id>|…" the product's page; any other kind is named without an address.
std::optional<UpdateChannel> appImageChannel(std::string_view updateInformation);

// "appstream:<id>": the desktop's software centre shows that component. Written without "//":
// as a host the id would lose its capitals (URLs lower-case hosts), and ids keep theirs.
// Nothing for an id that is no AppStream id (letters, digits, ".", "_" and "-").
std::optional<QString> softwareCentreAddress(std::string_view componentId);

}  // namespace ormelin::apps
