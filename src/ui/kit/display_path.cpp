/*
 * Builds the path text the UI shows. belowHome matches the path against the home folder by whole
 * elements, so a path inside home becomes "~" or "~/rest". displayPathText is the shared result:
 * displayPath and quotedPath pass it through visibleText or quotedName, and fullDisplayPath does
 * the same for the whole path.
 */
#include "ui/kit/display_path.h"

#include "platform/file_system.h"
#include "ui/kit/visible_text.h"

#include <optional>

namespace ormelin::ui {

namespace fs = std::filesystem;

namespace {

QString decoded(const fs::path& path)
{
    return QString::fromStdString(platform::displayName(path));
}

// The part of `path` below `home`, or nothing when `path` does not lie in it.
std::optional<fs::path> belowHome(const fs::path& path, const fs::path& home)
{
    if (home.empty() || !home.is_absolute() || !path.is_absolute())
        return std::nullopt;
    // Normalizing home lets a trailing separator show up as a final empty element, which the loop
    // skips; `path` itself is compared as given.
    const fs::path folder = home.lexically_normal();
    auto h = folder.begin();
    auto p = path.begin();
    // Compares element by element: home "/home/ann" against "/home/anna/x" fails at "ann" versus
    // "anna", so the path stays whole.
    for (; h != folder.end() && !h->empty(); ++h, ++p)
        if (p == path.end() || *p != *h)
            return std::nullopt;
    fs::path rest;
    for (; p != path.end(); ++p)
        if (!p->empty())
            rest /= *p;
    return rest;
}

}  // namespace

QString displayPathText(const fs::path& path, const fs::path& home)
{
    const auto rest = belowHome(path, home);
    if (!rest)
        return decoded(path);
    if (rest->empty())
        return QStringLiteral("~");
    return QStringLiteral("~/") + decoded(*rest);
}

QString displayPath(const fs::path& path, const fs::path& home)
{
    return visibleText(displayPathText(path, home));
}

QString fullDisplayPath(const fs::path& path)
{
    return visibleText(decoded(path));
}

QString quotedPath(const fs::path& path, const fs::path& home)
{
    return quotedName(displayPathText(path, home));
}

}  // namespace ormelin::ui
