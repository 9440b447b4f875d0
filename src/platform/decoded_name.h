#pragma once

#include <QString>

#include <filesystem>

namespace ormelin::platform {

// A file name or path as text, its bytes decoded the way Qt decodes file names: bytes that
// are not UTF-8 do not stop it. For showing and comparing only: never turn it back into a
// path.
QString decodedName(const std::filesystem::path& path);

}  // namespace ormelin::platform
