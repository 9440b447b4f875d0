/*
 * Formats Disk Map byte counts in the file style, leaving out the bytes and petabytes units.
 */
#include "screens/storage/disk_map_byte_formatter.h"

#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::storage {

QString diskMapByteFormatter(std::int64_t bytes)
{
    return ui::formatByteCount(bytes, ui::ByteCountStyle::file, {.bytes = false, .petabytes = false});
}

}  // namespace ormelin::screens::storage
