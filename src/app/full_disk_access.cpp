#include "app/full_disk_access.h"

#include "platform/file_system.h"
#include "platform/platform_words.h"
#include "ui/kit/visible_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::app {

namespace {

namespace fs = std::filesystem;

// A folder this user may list and enter; nullopt when it can, else why not. Only folders
// count: a missing path, a link or a file is no folder the scan would enter.
std::optional<UnreadableFolder> unreadable(const fs::path& path)
{
    struct ::stat st = {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    // Opened as the scan opens it, then entered: a folder that can be listed but not entered
    // cannot be measured either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::faccessat(fd, ".", X_OK, AT_EACCESS) != 0)
            error = errno;
        ::close(fd);
    }
    if (error == 0)
        return std::nullopt;
    return UnreadableFolder{.path = path, .owner = st.st_uid, .mode = st.st_mode, .error = error};
}

// What a folder found in a listing needs to be entered, checked with the ids a file is
// opened with: only a folder refused here is opened as above, to learn why and by whom.
bool mayEnter(const char* path)
{
    return ::faccessat(AT_FDCWD, path, R_OK | X_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// A path in the form two names of one place share: no "." or "..", no doubled or trailing
// "/".
std::string pathKey(const fs::path& path)
{
    std::string key = path.lexically_normal().native();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

// The path as text, "~/" for the home folder: to be made visible once, by its caller.
QString pathText(const fs::path& path, const platform::Environment& environment)
{
    const auto relative = path.lexically_relative(environment.home);
    const bool underHome = !environment.home.empty() && !relative.empty() && *relative.begin() != "..";
    return QFile::decodeName(underHome ? ("~/" + relative.native()).c_str() : path.c_str());
}


QString reasonText(int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("Permission denied");
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

std::vector<UnreadableFolder> unreadableScanFolders(const platform::Environment& environment)
{
    std::vector<fs::path> roots{environment.homePath("Library/Caches"), environment.homePath("Library/Logs"),
                                environment.homePath("Library/Mail"),   environment.homePath("Downloads")};
    // Where a Linux desktop keeps the same things.
    for (const auto& folder : {environment.cacheHome, environment.stateHome})
        if (!folder.empty())
            roots.push_back(folder);
    if (!environment.dataHome.empty())
        roots.push_back(environment.dataHome / "Trash");
    // The scan measures the folders directly in the cache and log folders as whole items.
    const std::vector<fs::path> measuredWhole{environment.homePath("Library/Caches"),
                                              environment.homePath("Library/Logs"), environment.cacheHome};

    // A cache folder may hold a hundred thousand entries, so this costs one listing of each
    // folder and one access check of each folder in it: no path is looked up twice (a root
    // named twice, or a folder that is also an entry of another), and no folder is listed
    // twice (the cache folder given again as, or linked from, another name).
    std::vector<UnreadableFolder> found;
    std::unordered_set<std::string> looked;  // the roots, by pathKey
    for (const auto& root : roots)
        if (looked.insert(pathKey(root)).second)
            if (auto folder = unreadable(root))
                found.push_back(std::move(*folder));
    std::vector<std::pair<dev_t, ino_t>> listed;
    for (const auto& folder : measuredWhole) {
        struct ::stat st = {};
        if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const std::pair identity{st.st_dev, st.st_ino};
        if (std::find(listed.begin(), listed.end(), identity) != listed.end())
            continue;
        listed.push_back(identity);
        // The roots that are entries of this folder were looked at already.
        std::string parentKey = pathKey(folder);
        if (parentKey != "/")
            parentKey += '/';
        std::unordered_set<std::string> lookedHere;
        for (const auto& key : looked)
            if (key.size() > parentKey.size() && key.starts_with(parentKey) &&
                key.find('/', parentKey.size()) == std::string::npos)
                lookedHere.insert(key.substr(parentKey.size()));
        std::string path = folder.native();
        if (path.empty() || path.back() != '/')
            path += '/';
        const std::size_t prefix = path.size();
        platform::forEachDirectoryEntry(
            folder, {.skipHidden = true}, [&](std::string_view name, platform::FileType type, const platform::FileInfo*) {
                if (type != platform::FileType::directory)
                    return;  // no folder the scan would enter
                path.resize(prefix);
                path += name;
                if (mayEnter(path.c_str()) || (!lookedHere.empty() && lookedHere.contains(std::string(name))))
                    return;
                if (auto unread = unreadable(path))
                    found.push_back(std::move(*unread));
            });
    }
    return found;
}

QString permissionText(mode_t mode)
{
    QString text = S_ISDIR(mode) ? QStringLiteral("d") : S_ISLNK(mode) ? QStringLiteral("l") : QStringLiteral("-");
    const char letters[] = "rwx";
    for (int shift = 6; shift >= 0; shift -= 3)
        for (int bit = 0; bit < 3; ++bit)
            text += (mode >> (shift + 2 - bit)) & 1 ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return text;
}

QString ownerName(uid_t owner)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return ui::visibleText(QString::fromLocal8Bit(found->pw_name));
    return QString::number(owner);
}

FolderAccessNotice folderAccessNotice(const std::vector<UnreadableFolder>& folders,
                                      const platform::Environment& environment)
{
    FolderAccessNotice notice;
    if (folders.empty())
        return notice;
    const auto& first = folders.front();
    notice.title = ui::quotedName(pathText(first.path, environment)) + QStringLiteral(" could not be read");
    notice.message = reasonText(first.error) + QStringLiteral(": it belongs to ") + ownerName(first.owner) +
                     QStringLiteral(" and its permissions are ") + permissionText(first.mode) +
                     QStringLiteral(". Deep Clean leaves out what it holds.");
    for (std::size_t i = 1; i < folders.size(); ++i)
        notice.lines << ui::visibleText(pathText(folders[i].path, environment)) + QStringLiteral(" (") + ownerName(folders[i].owner) +
                            QStringLiteral(", ") + permissionText(folders[i].mode) + QLatin1Char(')');
    notice.reveal = first.path;
    return notice;
}

}  // namespace ormelin::app
