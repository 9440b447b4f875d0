#pragma once

#include <QString>
#include <QtGlobal>

namespace ormelin::ui {

// How byte counts read: files in decimal units (1 KB = 1000 bytes), memory in binary units
// (1 KB = 1024 bytes), both with the unit names KB, MB, GB, TB, PB.
enum class ByteCountStyle { file, memory };

// Which units a count may be shown in. Without bytes, a count under 1 KB shows as "1 KB"
// (only 0 shows as "Zero KB"); without PB, counts beyond 1000 TB stay in TB.
struct ByteCountUnits {
    bool bytes = true;
    bool petabytes = true;
};

// "Zero KB", "1 byte", "512 bytes", "12 KB", "1.5 MB", "2.34 GB": no fraction digits for
// bytes and KB, one for MB, two for GB and above, trailing zeros dropped. A value that rounds
// up to 1000 of its unit moves to the next unit ("1 MB", never "1000 KB").
QString formatByteCount(qint64 bytes, ByteCountStyle style = ByteCountStyle::file, ByteCountUnits units = {});

}  // namespace ormelin::ui
