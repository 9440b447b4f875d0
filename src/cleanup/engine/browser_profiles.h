#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ormelin::cleanup {

// The names a browser's user gave its profiles, by the profile's folder name.

// Chromium and its family keep them in "Local State" (JSON): profile.info_cache.<folder>.name.
// Empty when the text is no such document.
std::map<std::string, std::string> chromiumProfileNames(std::string_view localState);

// Firefox keeps them in profiles.ini: each [Profile<n>] section's Name= for its Path= (the
// folder is the path's last component, relative or not).
std::map<std::string, std::string> firefoxProfileNames(std::string_view profilesIni);

}  // namespace ormelin::cleanup
