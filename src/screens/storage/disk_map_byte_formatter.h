#pragma once

#include <cstdint>

#include <QString>

namespace ormelin::screens::storage {

// The one byte-count text of the Disk Map screens (ring centre, scanning total, every size
// of the explorer): decimal units KB, MB, GB and TB only, unit shown. Zero reads "Zero KB"
// and anything under 1 KB "1 KB".
QString diskMapByteFormatter(std::int64_t bytes);

}  // namespace ormelin::screens::storage
