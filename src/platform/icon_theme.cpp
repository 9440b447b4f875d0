/*
 * Lists the hicolor theme's app icons and the pixmaps folders of each data folder once, keeping
 * for each icon name the picture of highest rank. find then answers from that map, or checks an
 * absolute path below a given root.
 */
#include "platform/icon_theme.h"

#include <charconv>

#include "platform/file_system.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

constexpr int scalableRank = 1 << 20;
constexpr int pixmapRank = 1;  // the pixmaps folder: any theme size before it

bool isPictureExtension(std::string_view extension)
{
    return extension == ".png" || extension == ".svg" || extension == ".svgz" || extension == ".xpm";
}

// The rank of a theme size folder: "scalable", or "48x48" (also "48x48@2", counted twice).
std::optional<int> sizeRank(std::string_view folder)
{
    if (folder == "scalable")
        return scalableRank;
    int side = 0;
    const auto [end, error] = std::from_chars(folder.data(), folder.data() + folder.size(), side);
    // The width must be followed by an x; the part after it is read only for an @ scale.
    if (error != std::errc() || end == folder.data() + folder.size() || *end != 'x' || side <= 0)
        return std::nullopt;
    const std::string_view rest(end, std::size_t(folder.data() + folder.size() - end));
    const auto at = rest.find('@');
    int scale = 1;
    if (at != std::string_view::npos)
        std::from_chars(rest.data() + at + 1, rest.data() + rest.size(), scale);
    // Example: "48x48@2" gives 48 * 2 + 1 = 97 and "48x48" gives 49; the + 1 keeps every theme
    // size above the pixmaps folder's rank of 1, and a scale that is missing, unreadable or below
    // 1 counts as 1.
    return side * std::max(scale, 1) + pixmapRank;
}

}  // namespace

IconTheme::IconTheme(const std::vector<fs::path>& dataFolders)
{
    for (const auto& data : dataFolders) {
        for (const auto& size : listDirectory(data / "icons/hicolor", {.skipHidden = true})) {
            const auto rank = sizeRank(size.name());
            if (!rank)
                continue;
            for (const auto& icon : listDirectory(size.path / "apps", {.skipHidden = true}))
                add(icon.path, *rank);
        }
        for (const auto& icon : listDirectory(data / "pixmaps", {.skipHidden = true}))
            add(icon.path, pixmapRank);
    }
}

void IconTheme::add(const fs::path& file, int rank)
{
    if (!isPictureExtension(file.extension().native()))
        return;
    auto name = file.stem().native();
    auto it = best_.find(name);
    // Only a strictly larger rank replaces a candidate, so at equal rank the first data folder
    // listed keeps its picture.
    if (it == best_.end())
        best_.emplace(std::move(name), Candidate{file, rank});
    else if (rank > it->second.rank)
        it->second = Candidate{file, rank};
}

std::optional<fs::path> IconTheme::find(std::string_view icon, const fs::path& root) const
{
    if (icon.empty())
        return std::nullopt;
    if (icon.front() == '/') {
        // The leading slash is dropped because joining an absolute path would replace root instead
        // of going below it.
        auto path = root / fs::path(std::string(icon.substr(1)));
        auto info = fileInfo(path);
        return info && !info->isDirectory() ? std::optional(path) : std::nullopt;
    }
    if (auto it = best_.find(icon); it != best_.end())
        return it->second.path;
    // "name.png" names the same icon as "name".
    const fs::path named{std::string(icon)};
    // Example: "firefox.png" misses, then its stem "firefox" is looked up.
    if (isPictureExtension(named.extension().native()))
        if (auto it = best_.find(named.stem().native()); it != best_.end())
            return it->second.path;
    return std::nullopt;
}

}  // namespace ormelin::platform
