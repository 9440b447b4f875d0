/*
 * Finds the Flatpak applications of the user's installation and then the system's. flatpakApps
 * hands each installation's app folder to addInstallation, which keeps folders with a valid id and
 * resolves their active deployment through links that must stay inside the installation. It then
 * fills a FlatpakApp from the deployment's metadata, exported desktop entry and icon, AppStream
 * metainfo, executable access time, and the deploy record or remote refs. Text files are read
 * through read, which caps size and asks to keep access times. The id check, metainfo parsers,
 * origin lookup and cgroup parser are also exported on their own.
 */
#include "platform/flatpak_apps.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/icon_theme.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// 4 << 20 is 4 MiB, the cap for every metadata, desktop entry and metainfo text read here.
constexpr std::size_t maxTextBytes = 4 << 20;

bool isIdCharacter(char c)
{
    // Plain ASCII comparisons, independent of locale.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The target of a link inside an installation, when it is a relative path that stays below
// the link's folder ("x86_64/stable", a commit hash).
std::optional<fs::path> innerLink(const fs::path& link)
{
    char buffer[4096];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink does not end the text with NUL, and a result that fills the buffer may be cut
    // short, so it is refused.
    if (n <= 0 || std::size_t(n) >= sizeof buffer)
        return std::nullopt;
    const fs::path target(std::string(buffer, std::size_t(n)));
    if (target.is_absolute())
        return std::nullopt;
    // An absolute target, or one with any ".." part, could leave the link's folder. For example,
    // "current" → "x86_64/stable" in app/<id> gives app/<id>/x86_64/stable.
    for (const auto& part : target)
        if (part == "..")
            return std::nullopt;
    return link.parent_path() / target;
}

// The active deployment: current → <arch>/<branch>, whose "active" names the deployment.
// Without "current", the first branch that has an active deployment; with a "current" that
// leads elsewhere, none.
std::optional<fs::path> activeDeployment(const fs::path& appFolder)
{
    auto activeOf = [](const fs::path& branch) -> std::optional<fs::path> {
        auto deployment = innerLink(branch / "active");
        // isDirectory does not follow links, so the resolved deployment must itself be a folder.
        return deployment && isDirectory(*deployment) ? deployment : std::nullopt;
    };
    const auto current = appFolder / "current";
    // exists uses lstat, so even a dangling "current" decides alone and the branch scan below is
    // skipped.
    if (platform::exists(current)) {
        auto branch = innerLink(current);
        return branch ? activeOf(*branch) : std::nullopt;
    }
    // Arches and branches are tried in listing order, and the first branch with a usable "active"
    // wins.
    for (const auto& arch : listDirectory(appFolder, {.skipHidden = true}))
        if (arch.type == FileType::directory)
            for (const auto& branch : listDirectory(arch.path, {.skipHidden = true}))
                if (branch.type == FileType::directory)
                    if (auto deployment = activeOf(branch.path))
                        return deployment;
    return std::nullopt;
}

std::optional<std::string> read(const fs::path& path)
{
    // Keeping access times means listing apps does not itself mark their files as read, where the
    // kernel allows it.
    return readFile(path, maxTextBytes, /*keepAccessTime=*/true);
}

std::optional<fs::path> exportedEntry(const fs::path& deployment, const std::string& id)
{
    const auto folder = deployment / "export/share/applications";
    const auto own = folder / (id + ".desktop");
    if (platform::exists(own))
        return own;
    // The fallback takes the first ".desktop" file in listing order, which need not be the app's
    // own.
    for (const auto& entry : listDirectory(folder, {.skipHidden = true}))
        if (entry.name().ends_with(".desktop"))
            return entry.path;
    return std::nullopt;
}

std::optional<std::string> metainfo(const fs::path& deployment, const std::string& id)
{
    const auto files = deployment / "files/share";
    // The first of these files that can be read wins, even if its XML later proves unusable.
    for (const auto& candidate : {files / "metainfo" / (id + ".metainfo.xml"), files / "metainfo" / (id + ".appdata.xml"),
                                  files / "appdata" / (id + ".appdata.xml")})
        if (auto text = read(candidate))
            return text;
    return std::nullopt;
}

bool isRemoteName(std::string_view name)
{
    // Unlike an id, a remote name may contain dots anywhere but first. It is limited to 255
    // characters and must not start with "-".
    if (name.empty() || name.size() > 255 || name.front() == '.' || name.front() == '-')
        return false;
    for (char c : name)
        if (!isIdCharacter(c) && c != '.')
            return false;
    return true;
}

// The command's file: a bare name lies in the deployment's bin folder, an absolute path
// inside the sandbox ("/app/bin/x") lies below the deployment's files.
std::optional<fs::path> commandFile(const fs::path& deployment, const std::string& command)
{
    if (command.empty())
        return std::nullopt;
    fs::path file;
    // For example, "/app/bin/x" drops its first five characters to "bin/x", giving
    // deployment/files/bin/x. A relative name containing "/" is refused.
    if (command.starts_with("/app/"))
        file = deployment / "files" / command.substr(5);
    else if (command.find('/') == std::string::npos)
        file = deployment / "files/bin" / command;
    else
        return std::nullopt;
    return platform::exists(file) ? std::optional(file) : std::nullopt;
}

// The access time when it is later than the change time: installing (a checkout, a link
// into the repository) changes the file, so only a read since then is a trace of use.
std::optional<std::chrono::system_clock::time_point> accessTime(const fs::path& file)
{
    struct ::stat st {};
    // This uses stat, not lstat, so a linked executable reports its target's times. An empty path,
    // meaning no executable, gives nullopt.
    if (file.empty() || ::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    const auto info = fileInfoFromStat(st);
    return info.accessed > info.changed ? std::optional(info.accessed) : std::nullopt;
}

void addInstallation(const Environment& environment, const fs::path& apps, bool system, std::vector<FlatpakApp>& out)
{
    for (const auto& folder : listDirectory(apps, {.skipHidden = true})) {
        const auto id = folder.name();
        // Hidden entries, non-folders and names that fail isValidFlatpakId are skipped.
        if (folder.type != FileType::directory || !isValidFlatpakId(id))
            continue;
        auto deployment = activeDeployment(folder.path);
        if (!deployment)
            continue;
        FlatpakApp app;
        app.id = id;
        app.isSystemInstallation = system;
        app.appFolder = folder.path;
        app.deployment = *deployment;
        if (auto metadata = read(*deployment / "metadata"))
            app.command = DesktopEntry::parse(*metadata, "[Application]").string("command").value_or(std::string());
        app.executable = commandFile(*deployment, app.command);
        app.desktopEntry = exportedEntry(*deployment, id);
        // The exported entry is read by every menu of the desktop: no trace of this app's use.
        app.accessed = accessTime(app.executable.value_or(fs::path()));
        // The icon name defaults to the app id and is replaced by the entry's Icon key when there
        // is one.
        std::string icon = id;
        if (app.desktopEntry)
            if (auto text = read(*app.desktopEntry)) {
                const auto entry = DesktopEntry::parse(*text);
                // The Name value is chosen through the environment's preferred languages, and an
                // absent Name leaves the name empty for the fallback below.
                app.name = entry.localeString("Name", environment.preferredLanguages).value_or(std::string());
                icon = entry.string("Icon").value_or(id);
            }
        // Exported icons are named after the id; an absolute Icon would point outside.
        if (!icon.starts_with('/'))
            app.iconFile = IconTheme({*deployment / "export/share"}).find(icon, *deployment);
        if (app.name.empty())
            app.name = id;
        if (const auto text = metainfo(*deployment, id)) {
            app.version = metainfoVersion(*text);
            // A metainfo without an <id> leaves componentId empty, and the app id is used instead.
            app.componentId = metainfoId(*text).value_or(std::string());
        }
        if (app.componentId.empty())
            app.componentId = id;
        app.origin = flatpakOrigin(*deployment);
        out.push_back(std::move(app));
    }
}

}  // namespace

std::vector<FlatpakApp> flatpakApps(const Environment& environment)
{
    std::vector<FlatpakApp> apps;
    // The user's installation is listed before the system's, so the user's apps come first in the
    // result.
    addInstallation(environment, environment.dataHome / "flatpak/app", false, apps);
    addInstallation(environment, environment.systemPath("/var/lib/flatpak/app"), true, apps);
    return apps;
}

bool isValidFlatpakId(std::string_view id)
{
    if (id.empty() || id.size() > 255)
        return false;
    int elements = 0;
    while (true) {
        // The text is split at each dot in turn. For example, "org.gnome.Calculator" gives three
        // valid elements and true. "org" gives one element and false. "org..x", "org.2x" and
        // "org." each fail on an empty or digit-first element.
        const auto dot = id.find('.');
        const auto element = id.substr(0, dot);
        if (element.empty() || (element.front() >= '0' && element.front() <= '9') || element.front() == '-')
            return false;
        for (char c : element)
            if (!isIdCharacter(c))
                return false;
        ++elements;
        if (dot == std::string_view::npos)
            break;
        id.remove_prefix(dot + 1);
    }
    return elements >= 2;
}

std::optional<std::string> metainfoVersion(std::string_view xml)
{
    QXmlStreamReader reader(QByteArray(xml.data(), qsizetype(xml.size())));
    bool inReleases = false;
    // After a parse error atEnd is true, so a malformed text stops the loop and gives nullopt
    // unless a release was already found.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("releases"))
                inReleases = true;
            else if (inReleases && reader.name() == QLatin1String("release")) {
                const auto version = reader.attributes().value(QLatin1String("version"));
                // Only the first <release> inside <releases> counts. If it lacks a version, later
                // releases are not tried.
                if (version.isEmpty())
                    return std::nullopt;
                return version.toString().toStdString();
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("releases")) {
            inReleases = false;
        }
    }
    return std::nullopt;
}

std::optional<std::string> metainfoId(std::string_view xml)
{
    QXmlStreamReader reader(QByteArray(xml.data(), qsizetype(xml.size())));
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The root element is depth 1, so depth 2 accepts only an <id> that is a direct child
            // of the root. For example, <component><id>org.x</id> gives "org.x", while a deeper
            // <id> is ignored.
            if (depth == 2 && reader.name() == QLatin1String("id")) {
                const auto id = reader.readElementText().trimmed();
                return id.isEmpty() ? std::nullopt : std::optional(id.toStdString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string flatpakOrigin(const fs::path& deployment)
{
    // The deploy record is a GVariant (origin, commit, subpaths, size, metadata): a tuple
    // whose first member, a text, starts the record and ends at its NUL.
    if (const auto record = readFile(deployment / "deploy", 1 << 20)) {
        const auto origin = std::string_view(*record).substr(0, record->find('\0'));
        // Without a NUL, find gives npos and origin spans the whole record, so equal sizes mean no
        // terminator was found and the record is not trusted. An empty record fails the same way.
        if (origin.size() < record->size() && isRemoteName(origin))
            return std::string(origin);
    }
    // <installation>/app/<id>/<arch>/<branch>/<commit>: the ref the installation tracks.
    const auto branch = deployment.parent_path();
    const auto arch = branch.parent_path();
    const auto appFolder = arch.parent_path();
    // deployment is …/app/<id>/<arch>/<branch>/<commit>, so two levels above appFolder is the
    // installation root. The ref built below is app/<id>/<arch>/<branch>.
    const auto installation = appFolder.parent_path().parent_path();
    const auto ref = fs::path("app") / appFolder.filename() / arch.filename() / branch.filename();
    // Remotes are tried in listing order, and the first whose refs hold this exact ref is the
    // origin.
    for (const auto& remote : listDirectory(installation / "repo/refs/remotes", {.skipHidden = true}))
        if (isRemoteName(remote.name()) && platform::exists(remote.path / ref))
            return remote.name();
    return {};
}

std::string flatpakIdFromCgroup(std::string_view cgroup)
{
    static constexpr std::string_view marker = "app-flatpak-";
    // For example, ".../app-flatpak-org.gnome.Calculator-12345.scope" has the text after the last
    // marker cut at "/" or a newline, giving "org.gnome.Calculator-12345". Removing ".scope" (6
    // characters) and the digits after the last dash leaves "org.gnome.Calculator".
    const auto at = cgroup.rfind(marker);
    if (at == std::string_view::npos)
        return {};
    auto rest = cgroup.substr(at + marker.size());
    rest = rest.substr(0, rest.find_first_of("/\n"));
    if (!rest.ends_with(".scope"))
        return {};
    rest.remove_suffix(6);
    // The last dash is used because the id itself may contain dashes. The part after it must be
    // all digits and not empty.
    const auto dash = rest.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size())
        return {};
    for (char c : rest.substr(dash + 1))
        if (c < '0' || c > '9')
            return {};
    const auto id = rest.substr(0, dash);
    return isValidFlatpakId(id) ? std::string(id) : std::string();
}

}  // namespace ormelin::platform
