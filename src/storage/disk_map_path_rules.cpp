/*
 * Decides which paths a Disk Map walk treats as protected, exempt or excluded, and builds a small
 * trie of the special folders that lie below a scanned root. The static helpers bring every path
 * to the asScanned form and compare paths only by text, so the lists and the trie agree. The
 * constructor passes each protected, exempt and excluded root to add, which marks the trie and
 * reports when the root itself lies inside one. The walk then calls step once per entry name, and
 * state 0 means nothing special lies below.
 */
#include "storage/disk_map_path_rules.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace ormelin::storage {

namespace {

// The system folders of the original design, then those of this platform.
constexpr std::array<std::string_view, 16> protectedSystemRoots = {
    "/System", "/Library", "/private", "/usr", "/bin", "/sbin", "/var", "/etc",
    "/boot", "/dev", "/proc", "/run", "/sys", "/lib", "/lib64", "/opt"};

// Places for the user's own files beneath them: removable media mounted by the desktop,
// homes and mount points of systems that keep them under /var.
constexpr std::array<std::string_view, 3> exemptSystemRoots = {"/run/media", "/var/home", "/var/mnt"};

constexpr std::array<std::string_view, 3> pseudoFileSystems = {"/proc", "/sys", "/dev"};

// Text only: root "/usr" matches "/usr" and "/usr/lib" but not "/usrlocal", because the character
// after the root must be '/'. A root of "/" holds every absolute path.
bool isSameOrInside(std::string_view path, std::string_view root)
{
    if (root == "/")
        return !path.empty() && path.front() == '/';
    return path == root || (path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/');
}

// Normalising first makes "/usr/" and "/usr" one entry. The list keeps the order in which entries
// first appear.
void addClean(std::vector<std::filesystem::path>& list, const std::filesystem::path& path)
{
    auto clean = DiskMapPathRules::asScanned(path);
    if (std::find(list.begin(), list.end(), clean) == list.end())
        list.push_back(std::move(clean));
}

// A system root that is empty, or that folds to "/", would only repeat the plain folders, so no
// second copy is added.
bool mapsSystemRoot(const platform::Environment& environment)
{
    return !environment.systemRoot.empty() && DiskMapPathRules::asScanned(environment.systemRoot) != "/";
}

// Each folder is added as it is and, when the system root is mapped, again as its copy under that
// root.
template <std::size_t N>
std::vector<std::filesystem::path> systemFolders(const platform::Environment& environment,
                                                 const std::array<std::string_view, N>& folders)
{
    std::vector<std::filesystem::path> roots;
    const bool mapped = mapsSystemRoot(environment);
    for (auto folder : folders) {
        addClean(roots, std::filesystem::path(folder));
        if (mapped)
            addClean(roots, environment.systemPath(folder));
    }
    return roots;
}

bool insideAny(std::string_view path, const std::vector<std::filesystem::path>& roots)
{
    return std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return isSameOrInside(path, root.native()); });
}

}  // namespace

std::filesystem::path DiskMapPathRules::asScanned(const std::filesystem::path& path)
{
    std::error_code ec;
    // When absolute fails, the path is kept as given; it is still folded below.
    auto absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    if (ec)
        absolute = path;
    auto text = absolute.lexically_normal().native();
    // lexically_normal keeps a trailing '/' ("/usr/" stays "/usr/"), so it is stripped here. The
    // size check keeps "/" itself.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return std::filesystem::path(text);
}

std::vector<std::filesystem::path> DiskMapPathRules::protectedRoots(const platform::Environment& environment)
{
    return systemFolders(environment, protectedSystemRoots);
}

std::vector<std::filesystem::path> DiskMapPathRules::exemptRoots(const platform::Environment& environment)
{
    auto roots = systemFolders(environment, exemptSystemRoots);
    // The user's home, wherever it lies; never a whole system folder.
    if (!environment.home.empty()) {
        const auto home = asScanned(environment.home);
        const auto protectedList = protectedRoots(environment);
        // A home of "/" or one that equals a protected folder (such as "/var") would exempt a
        // whole system folder, so it is left out.
        if (home != "/" && std::find(protectedList.begin(), protectedList.end(), home) == protectedList.end())
            addClean(roots, home);
    }
    return roots;
}

std::vector<std::filesystem::path> DiskMapPathRules::excludedRoots(const platform::Environment& environment)
{
    std::vector<std::filesystem::path> roots;
    for (auto root : pseudoFileSystems)
        addClean(roots, std::filesystem::path(root));
    // The environment's proc and sys roots join the fixed three when they are set.
    for (const auto& root : {environment.procRoot, environment.sysRoot}) {
        if (!root.empty())
            addClean(roots, root);
    }
    return roots;
}

std::optional<std::filesystem::path> DiskMapPathRules::protectingFolder(const std::filesystem::path& path,
                                                                        const platform::Environment& environment)
{
    const auto scanned = asScanned(path).native();
    // Exempt places win: "/run/media/x" lies inside protected "/run" but gives nullopt.
    if (insideAny(scanned, exemptRoots(environment)))
        return std::nullopt;
    std::optional<std::filesystem::path> folder;
    for (const auto& root : protectedRoots(environment)) {
        // The innermost, so a path under the mapped system root names that copy.
        if (isSameOrInside(scanned, root.native()) && (!folder || root.native().size() > folder->native().size()))
            folder = root;
    }
    return folder;
}

bool DiskMapPathRules::isProtectedSystemPath(const std::filesystem::path& path, const platform::Environment& environment)
{
    return protectingFolder(path, environment).has_value();
}

DiskMapPathRules::DiskMapPathRules(const platform::Environment& environment, const std::filesystem::path& root)
{
    // Keeping index 0 as the empty state lets step and the is* queries answer 0 without a lookup.
    nodes_.resize(2);  // 0: no state; 1: the root
    const auto scanned = asScanned(root);
    bool insideProtected = false, insideExempt = false;
    // add runs before the ||, so every root is marked in the trie even after one has reported
    // true.
    for (const auto& special : protectedRoots(environment))
        insideProtected = add(scanned, special, Kind::isProtected) || insideProtected;
    for (const auto& special : exemptRoots(environment))
        insideExempt = add(scanned, special, Kind::isExempt) || insideExempt;
    for (const auto& special : excludedRoots(environment))
        add(scanned, special, Kind::isExcluded);  // a root the user chose is walked all the same
    // Example: root "/var/home/u" lies inside protected "/var" and exempt "/var/home", so it is
    // not protected.
    rootProtected_ = insideProtected && !insideExempt;
    // With nothing special below the root, node 1 is dropped, rootState becomes 0, and the walk
    // does no lookups.
    if (nodes_[1].children.empty())
        nodes_.resize(1);
}

bool DiskMapPathRules::add(const std::filesystem::path& root, const std::filesystem::path& special, Kind kind)
{
    const auto& r = root.native();
    const auto& s = special.native();
    if (isSameOrInside(r, s))
        return true;
    if (!isSameOrInside(s, r))
        return false;
    std::uint32_t state = 1;
    // Example: root "/" and special "/run/media" give the components "run" and "media". An
    // existing node is reused, so "/run" and "/run/media" share the "run" node.
    const auto relative = std::filesystem::path(s).lexically_relative(root);
    for (const auto& component : relative) {
        const auto& name = component.native();
        auto& children = nodes_[state].children;
        auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.first == name; });
        if (it != children.end()) {
            state = it->second;
            continue;
        }
        // children refers into nodes_, so it must be extended before nodes_.emplace_back, which
        // may reallocate.
        const auto next = std::uint32_t(nodes_.size());
        children.emplace_back(name, next);
        nodes_.emplace_back();
        state = next;
    }
    auto& node = nodes_[state];
    (kind == Kind::isProtected ? node.isProtected : kind == Kind::isExempt ? node.isExempt : node.isExcluded) = true;
    return false;
}

std::uint32_t DiskMapPathRules::step(std::uint32_t state, std::string_view name) const
{
    // State 0 absorbs, so every entry below an unmarked path stays at 0.
    if (state == 0)
        return 0;
    for (const auto& [childName, index] : nodes_[state].children) {
        if (childName == name)
            return index;
    }
    return 0;
}

}  // namespace ormelin::storage
