#pragma once

#include <QString>

#include <string_view>

namespace ormelin::platform {

// Text read as UTF-8, a malformed sequence shown as the replacement character: for what a
// tool or a table gives as bytes and a screen shows. A file name goes through decodedName.
inline QString utf8Text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace ormelin::platform
