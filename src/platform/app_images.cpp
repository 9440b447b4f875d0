#include "platform/app_images.h"

#include "platform/file_system.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

constexpr std::string_view suffix = ".appimage";

bool hasAppImageSuffix(std::string_view name)
{
    return name.size() > suffix.size() && asciiLowerCase(std::string(name.substr(name.size() - suffix.size()))) == suffix;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A part of the name that no longer belongs to the application's name.
bool endsTheName(std::string_view part)
{
    if (part.empty())
        return false;
    if (isDigit(part.front()))
        return true;  // a version ("1.4.16"), or the "64" of "x86_64"
    if ((part.front() == 'v' || part.front() == 'V') && part.size() > 1 && isDigit(part[1]))
        return true;
    static const std::string_view words[] = {"x86", "x64", "amd64", "i386", "i686", "aarch64", "arm64",
                                             "armhf", "armv7l", "linux", "x86-64"};
    const auto lower = asciiLowerCase(std::string(part));
    for (auto word : words)
        if (lower == word)
            return true;
    return false;
}

}  // namespace

std::vector<std::filesystem::path> appImageFiles(const Environment& environment)
{
    std::vector<std::filesystem::path> files;
    for (const auto& folder : {environment.homePath("Applications"), environment.homePath(".local/bin")})
        for (auto& entry : listDirectory(folder, {.skipHidden = true}))
            if (entry.type == FileType::regular && hasAppImageSuffix(entry.name()))
                files.push_back(std::move(entry.path));
    return files;
}

std::string appImageName(std::string_view fileName)
{
    std::string_view stem = fileName;
    if (hasAppImageSuffix(stem))
        stem.remove_suffix(suffix.size());
    std::size_t end = 0;  // the name is stem[0, end)
    std::size_t start = 0;
    while (start <= stem.size()) {
        const auto separator = stem.find_first_of("-_", start);
        const auto part = stem.substr(start, separator == std::string_view::npos ? std::string_view::npos
                                                                                   : separator - start);
        if (start > 0 && endsTheName(part))
            break;
        end = start + part.size();
        if (separator == std::string_view::npos)
            break;
        start = separator + 1;
    }
    const auto name = trimmed(stem.substr(0, end), " -_.");
    return std::string(name.empty() ? stem : name);
}

}  // namespace ormelin::platform
