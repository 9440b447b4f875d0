#include "apps/item_allocated_size.h"

#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::apps {

std::int64_t itemAllocatedSize(const std::filesystem::path& item, std::stop_token stop)
{
    platform::WalkOptions everything;
    everything.skipHidden = false;
    everything.skipPackageContents = false;
    everything.keepAccessTimes = true;  // last use is read from access times: leave them be
    return platform::diskUsage(item, everything, std::move(stop));
}

}  // namespace ormelin::apps
