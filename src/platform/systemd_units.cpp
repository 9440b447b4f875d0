/*
 * Lists the service and timer units of one systemd manager, system or user, by scanning its unit
 * folders in order of precedence. UnitModel reads every folder into entries by name (files, masks,
 * aliases), then reads the enabling links of the configuration folders. listings then gathers the
 * names that are enabled or whose top entry sits in a configuration folder, and decides each one
 * by its top entry, its parsed file and whether it is enabled. Parsed files are cached per path,
 * and a model lives only for one listSystemdUnits call.
 */
#include "platform/systemd_units.h"

#include "platform/file_system.h"
#include "platform/systemd_unit.h"

#include <map>
#include <set>
#include <system_error>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view serviceSuffix = ".service";
constexpr std::string_view timerSuffix = ".timer";

bool isListedType(std::string_view name)
{
    return name.ends_with(serviceSuffix) || name.ends_with(timerSuffix);
}

// "getty@tty1.service" gives "getty@.service"; a name that is no instance gives nothing.
std::optional<std::string> templateOf(std::string_view name)
{
    const auto at = name.find('@');
    const auto dot = name.rfind('.');
    if (at == std::string_view::npos || dot == std::string_view::npos || dot <= at + 1)
        return std::nullopt;
    return std::string(name.substr(0, at + 1)).append(name.substr(dot));
}

bool isTemplate(std::string_view name)
{
    const auto at = name.find('@');
    return at != std::string_view::npos && at + 1 < name.size() && name[at + 1] == '.';
}

// One name in one unit folder.
struct FolderEntry {
    // file entries are parsed through content; mask and alias entries decide the unit without any
    // file being read.
    enum class Kind { file, mask, alias };
    Kind kind = Kind::file;
    fs::path path;        // the entry as found in the folder
    fs::path content;     // file: what to read (a link's target, under the folder's link root)
    std::string aliasOf;  // alias: the name it links to
    // Index into folders_; a name's entries are appended in folder order, so front() is the entry
    // of the earliest folder.
    std::size_t folder = 0;
};

// A file the manager takes for a masked unit: /dev/null, or an empty file.
bool readsAsMask(const fs::path& file)
{
    struct ::stat st = {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // Device 1,3 is /dev/null on Linux.
    if (S_ISCHR(st.st_mode))
        return st.st_rdev == makedev(1, 3);
    // An empty regular file also counts as a mask, and because stat follows links, a link to
    // either one counts as well.
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

class UnitModel {
public:
    UnitModel(const Environment& environment, SystemdManager manager)
        : manager_(manager), folders_(systemdUnitFolders(environment, manager))
    {
        for (std::size_t i = 0; i < folders_.size(); ++i)
            readFolder(i);
        for (std::size_t i = 0; i < folders_.size(); ++i) {
            if (folders_[i].isConfiguration)
                readEnablingLinks(i);
        }
    }

    std::vector<SystemdUnitListing> listings()
    {
        // Units found only in vendor folders and enabled nowhere are left out; names from both
        // sources are put through canonical, so an alias is listed under the name it points to.
        std::set<std::string> names = enabled_;
        for (const auto& [name, entries] : byName_) {
            if (!folders_[entries.front().folder].isConfiguration)
                continue;
            if (auto unit = canonical(name))
                names.insert(*unit);
        }
        std::vector<SystemdUnitListing> out;
        for (const auto& name : names) {
            if (!isListedType(name) || isTemplate(name))
                continue;
            if (auto unit = listingOf(name))
                out.push_back(std::move(*unit));
        }
        return out;
    }

private:
    void readFolder(std::size_t index)
    {
        const auto& folder = folders_[index];
        for (const auto& entry : listDirectory(folder.path, {.skipHidden = true})) {
            const std::string name = entry.name();
            // Anything that is not a .service or .timer unit name is ignored.
            if (!isSystemdUnitName(name))
                continue;
            FolderEntry found{.path = entry.path, .content = entry.path, .folder = index};
            if (entry.type == FileType::symlink) {
                std::error_code error;
                // read_symlink gives the raw target, relative or absolute; a link that cannot be
                // read is skipped.
                const fs::path target = fs::read_symlink(entry.path, error);
                if (error)
                    continue;
                // Only a literal /dev/null target becomes a mask here; other routes to an empty
                // file or to /dev/null are caught by readsAsMask below.
                if (target == "/dev/null") {
                    found.kind = FolderEntry::Kind::mask;
                } else {
                    const std::string targetName = target.filename().native();
                    // An absolute target is re-rooted under the folder's linkRoot, so with root
                    // /mnt/r a link to /usr/lib/systemd/system/a.service reads
                    // /mnt/r/usr/lib/systemd/system/a.service; a relative target is resolved from
                    // the link's own folder.
                    found.content = target.is_absolute() ? folder.linkRoot / target.relative_path()
                                                         : entry.path.parent_path() / target;
                    if (targetName != name && targetName != templateOf(name)) {
                        // An alias names a unit of its own type.
                        if (!isSystemdUnitName(targetName) || target.extension() != entry.path.extension())
                            continue;
                        found.kind = FolderEntry::Kind::alias;
                        found.aliasOf = targetName;
                    }
                }
            } else if (entry.type == FileType::directory) {
                continue;
            }
            // A file entry whose content is empty or /dev/null becomes a mask as well.
            if (found.kind == FolderEntry::Kind::file && readsAsMask(found.content))
                found.kind = FolderEntry::Kind::mask;
            // Only aliases found in configuration folders enable their target; an alias in a
            // vendor folder is just an entry.
            if (found.kind == FolderEntry::Kind::alias && folder.isConfiguration)
                aliasLinks_.push_back({found.aliasOf, index});
            byName_[name].push_back(std::move(found));
        }
    }

    // The units a configuration folder's *.wants/ and *.requires/ links pull in, and those
    // its alias links name.
    void readEnablingLinks(std::size_t index)
    {
        const auto& folder = folders_[index];
        // The name is resolved through aliases before it is recorded; a link in the user's own
        // folder also marks the unit as enabled by the user.
        auto enable = [&](const std::string& name) {
            if (auto unit = canonical(name)) {
                enabled_.insert(*unit);
                if (folder.isUsers)
                    enabledByUser_.insert(*unit);
            }
        };
        for (const auto& [target, aliasFolder] : aliasLinks_) {
            if (aliasFolder == index)
                enable(target);
        }
        // A link such as default.target.wants/foo.service enables foo.service; template names in
        // these folders are skipped, while instance names count.
        for (const auto& sub : listDirectory(folder.path, {.skipHidden = true})) {
            const std::string subName = sub.name();
            if (!subName.ends_with(".wants") && !subName.ends_with(".requires"))
                continue;
            for (const auto& link : listDirectory(sub.path, {.skipHidden = true})) {
                const std::string name = link.name();
                if (isSystemdUnitName(name) && !isTemplate(name))
                    enable(name);
            }
        }
    }

    const std::vector<FolderEntry>* entriesOf(const std::string& name) const
    {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &it->second;
    }

    // The name an alias chain ends at; nothing for a loop.
    std::optional<std::string> canonical(std::string name) const
    {
        // At most 16 hops are followed; a loop such as a to b to a gives nothing.
        for (int hop = 0; hop < 16; ++hop) {
            const auto* entries = entriesOf(name);
            // A name without entries, or whose top entry is a file or a mask, ends the chain, so
            // an alias lying below a top file is ignored.
            if (!entries || entries->front().kind != FolderEntry::Kind::alias)
                return name;
            name = entries->front().aliasOf;
        }
        return std::nullopt;
    }

    // The entries that decide a unit: its own, else its template's.
    const std::vector<FolderEntry>* decidingEntries(const std::string& name) const
    {
        if (const auto* own = entriesOf(name))
            return own;
        if (auto templateName = templateOf(name))
            return entriesOf(*templateName);
        return nullptr;
    }

    const std::optional<SystemdUnit>& parsed(const fs::path& file)
    {
        // Each path is read at most once per model, and a failed read is cached as nullopt too.
        auto it = parsed_.find(file);
        if (it == parsed_.end())
            it = parsed_.emplace(file, SystemdUnit::read(file)).first;
        return it->second;
    }

    // The program a unit starts: the first file (not a mask) of its entries.
    std::optional<std::string> programOf(const std::vector<FolderEntry>& entries)
    {
        for (const auto& entry : entries) {
            // Masks are skipped so that a masked unit can still show the program of a file lower
            // down.
            if (entry.kind == FolderEntry::Kind::mask)
                continue;
            // An alias met before any file ends the search with no program.
            if (entry.kind == FolderEntry::Kind::alias)
                return std::nullopt;
            // Only the first non-mask entry is read; if it fails to parse, no lower file is tried.
            const auto& unit = parsed(entry.content);
            return unit ? unit->program : std::nullopt;
        }
        return std::nullopt;
    }

    // A timer's program: that of the unit it starts.
    std::optional<std::string> timerProgram(const std::string& timer, const SystemdUnit& unit)
    {
        // Without Unit=, "backup.timer" starts "backup.service": the ".timer" suffix is cut off
        // and ".service" appended.
        std::string started = unit.timerUnit.value_or(
            timer.substr(0, timer.size() - timerSuffix.size()) + std::string(serviceSuffix));
        auto name = canonical(started);
        if (!name)
            return std::nullopt;
        const auto* entries = decidingEntries(*name);
        // A started unit whose top entry is a mask or an alias gives no program.
        if (!entries || entries->front().kind != FolderEntry::Kind::file)
            return std::nullopt;
        return programOf(*entries);
    }

    std::optional<SystemdUnitListing> listingOf(const std::string& name)
    {
        const auto* entries = decidingEntries(name);
        // A name whose top entry is an alias is not listed under that name.
        if (!entries || entries->front().kind == FolderEntry::Kind::alias)
            return std::nullopt;
        const auto& first = entries->front();
        SystemdUnitListing out{.name = name,
                               .manager = manager_,
                               .file = first.path,
                               .configuredByUser = folders_[first.folder].isUsers || enabledByUser_.count(name) > 0};
        // A masked unit reports masked whatever its links say, and still carries the program of a
        // lower file.
        if (first.kind == FolderEntry::Kind::mask) {
            out.state = SystemdUnitListing::State::masked;
            out.program = programOf(*entries);
            return out;
        }
        const auto unit = parsed(first.content);
        // A unit whose top file does not parse is left out of the list.
        if (!unit)
            return std::nullopt;
        // A unit enabled by a link is listed as enabled even without [Install] rules; otherwise
        // [Install] rules make it disabled, and their absence makes it static.
        out.state = enabled_.count(name)     ? SystemdUnitListing::State::enabled
                    : unit->hasInstallRules ? SystemdUnitListing::State::disabled
                                            : SystemdUnitListing::State::staticUnit;
        // A timer reports the program of the unit it starts, not one of its own.
        out.program = name.ends_with(timerSuffix) ? timerProgram(name, *unit) : unit->program;
        out.wantedByTarget = unit->wantedByTarget;
        out.hasInstallRules = unit->hasInstallRules;
        return out;
    }

    SystemdManager manager_;
    std::vector<SystemdUnitFolder> folders_;
    std::map<std::string, std::vector<FolderEntry>> byName_;  // each name's entries, most important first
    std::vector<std::pair<std::string, std::size_t>> aliasLinks_;  // alias links of configuration folders
    std::set<std::string> enabled_;
    std::set<std::string> enabledByUser_;
    std::map<fs::path, std::optional<SystemdUnit>> parsed_;
};

}  // namespace

std::vector<SystemdUnitFolder> systemdUnitFolders(const Environment& environment, SystemdManager manager)
{
    std::vector<SystemdUnitFolder> folders;
    // An empty systemRoot means the running system's "/".
    const fs::path root = environment.systemRoot.empty() ? fs::path("/") : environment.systemRoot;
    auto system = [&](std::string_view path, bool configuration) {
        folders.push_back({.path = environment.systemPath(path), .isConfiguration = configuration, .linkRoot = root});
    };
    if (manager == SystemdManager::user) {
        // The user's own folder comes first, and only when configHome is absolute; its links are
        // resolved from "/", because it does not lie under the system root.
        if (environment.configHome.is_absolute())
            folders.push_back({.path = environment.configHome / "systemd/user",
                               .isConfiguration = true,
                               .isUsers = true,
                               .linkRoot = "/"});
        system("/etc/systemd/user", true);
        system("/usr/local/lib/systemd/user", false);
        system("/usr/lib/systemd/user", false);
    } else {
        // Folders are pushed in order of precedence, so the first folder holding a name decides
        // that unit.
        system("/etc/systemd/system", true);
        system("/usr/local/lib/systemd/system", false);
        system("/usr/lib/systemd/system", false);
        system("/lib/systemd/system", false);
    }
    return folders;
}

std::vector<SystemdUnitListing> listSystemdUnits(const Environment& environment, SystemdManager manager)
{
    return UnitModel(environment, manager).listings();
}

bool isSystemdUnitName(std::string_view name)
{
    // Names longer than 255 bytes are refused.
    if (name.size() > 255)
        return false;
    std::string_view suffix = name.ends_with(serviceSuffix) ? serviceSuffix
                              : name.ends_with(timerSuffix) ? timerSuffix
                                                            : std::string_view();
    // Only .service and .timer names qualify, and the bare suffix ".service" is refused.
    if (suffix.empty() || name.size() == suffix.size())
        return false;
    const auto stem = name.substr(0, name.size() - suffix.size());
    const auto at = stem.find('@');
    if (at == 0 || (at != std::string_view::npos && stem.find('@', at + 1) != std::string_view::npos))
        return false;
    // Any other character, such as a blank or '/', makes the name fail, e.g. "a b.service".
    for (char c : stem) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':'
                             || c == '_' || c == '.' || c == '\\' || c == '-' || c == '@';
        if (!allowed)
            return false;
    }
    return true;
}

}  // namespace ormelin::platform
