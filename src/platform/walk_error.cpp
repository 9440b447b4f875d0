#include "platform/walk_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/visible_text.h"

namespace ormelin::platform {

namespace {

// Why the folder could not be read, in the words that end the sentence.
std::string reasonFor(int error)
{
    switch (error) {
    case EMFILE: return "too many open files";
    case ENFILE: return "too many open files on this computer";
    case ENOMEM: return "there is not enough memory";
    case EIO: return "its disk reported a read error";
    default: {
        std::string text = std::strerror(error);
        if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
            text.front() = char(text.front() - 'A' + 'a');
        return text;
    }
    }
}

// The folder as named, without the final "/" a caller may have given it.
std::filesystem::path withoutFinalSlash(const std::filesystem::path& folder)
{
    return folder.has_filename() || !folder.has_relative_path() ? folder : folder.parent_path();
}

}  // namespace

WalkError::WalkError(const std::filesystem::path& folder, int error)
    : PlatformError("walk", error,
                    "The folder " + quotedName(withoutFinalSlash(folder)) + " could not be read: " + reasonFor(error)
                        + "."),
      folder_(withoutFinalSlash(folder))
{
}

bool isPassedOver(int error)
{
    switch (error) {
    case ENOENT:
    case ESTALE:
    case ENOTDIR:
    case ELOOP:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG:
        return true;
    default:
        return false;
    }
}

}  // namespace ormelin::platform
