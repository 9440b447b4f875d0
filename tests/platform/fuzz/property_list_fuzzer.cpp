// Feeds arbitrary bytes to the property-list reader: the guard first, then libplist.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)ormelin::platform::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
