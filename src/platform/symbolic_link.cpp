/*
 * Reads a link's target with readlink into a buffer that starts at 4096 bytes and doubles until
 * the target fits, giving up at 1 MiB.
 */
#include "platform/symbolic_link.h"

#include <unistd.h>

namespace ormelin::platform {

std::optional<std::string> readLink(const std::filesystem::path& link)
{
    std::string buffer(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        // readlink does not report truncation, so only a result shorter than the buffer proves the
        // whole target was read.
        if (std::size_t(n) < buffer.size()) {
            buffer.resize(std::size_t(n));
            return buffer;
        }
        if (buffer.size() >= (1u << 20))
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace ormelin::platform
