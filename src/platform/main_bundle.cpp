/*
 * Fills in the compiled-in identity, then takes both install paths from the /proc/self/exe link;
 * when that link cannot be read, both paths stay empty.
 */
#include "platform/main_bundle.h"

#include <system_error>

namespace ormelin::platform {

MainBundle MainBundle::current()
{
    MainBundle bundle;
    bundle.identifier = ORMELIN_BUNDLE_ID;
    bundle.name = "Ormelin";
    bundle.version = ORMELIN_VERSION;
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        bundle.executablePath = executable;
        bundle.bundlePath = executable.parent_path();
    }
    return bundle;
}

}  // namespace ormelin::platform
