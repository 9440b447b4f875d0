#pragma once

#include <QString>

#include <filesystem>

namespace ormelin::platform {

// A file name or path as text, its bytes decoded the way Qt decodes file names: bytes that
// are not UTF-8 do not stop it. A U+FEFF it begins with stays (Qt would drop it as a byte
// order mark). For showing and comparing only: never turn it back into a path.
QString decodedName(const std::filesystem::path& path);

}  // namespace ormelin::platform
