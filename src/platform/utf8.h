#pragma once

#include <string_view>

namespace ormelin::platform {

// True when the bytes are well-formed UTF-8: no overlong form, no surrogate, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view bytes);

}  // namespace ormelin::platform
