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

constexpr std::array<std::string_view, 3> pseudoFileSystems = {"/proc", "/sys", "/dev"};

bool isSameOrInside(std::string_view path, std::string_view root)
{
    if (root == "/")
        return !path.empty() && path.front() == '/';
    return path == root || (path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/');
}

void addWithResolved(std::vector<std::filesystem::path>& list, const std::filesystem::path& path)
{
    for (const auto& p : {path.lexically_normal(), DiskMapPathRules::resolve(path)}) {
        auto text = p.native();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        std::filesystem::path clean(text);
        if (std::find(list.begin(), list.end(), clean) == list.end())
            list.push_back(clean);
    }
}

}  // namespace

std::filesystem::path DiskMapPathRules::resolve(const std::filesystem::path& path)
{
    std::error_code ec;
    auto absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    if (ec)
        absolute = path;
    auto resolved = std::filesystem::weakly_canonical(absolute, ec);
    if (ec)
        resolved = absolute.lexically_normal();
    auto text = resolved.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return std::filesystem::path(text);
}

std::vector<std::filesystem::path> DiskMapPathRules::protectedRoots(const platform::Environment& environment)
{
    std::vector<std::filesystem::path> roots;
    const bool mapped = !environment.systemRoot.empty() && resolve(environment.systemRoot) != "/";
    for (auto root : protectedSystemRoots) {
        addWithResolved(roots, std::filesystem::path(root));
        if (mapped)
            addWithResolved(roots, environment.systemPath(root));
    }
    return roots;
}

std::vector<std::filesystem::path> DiskMapPathRules::excludedRoots(const platform::Environment& environment)
{
    std::vector<std::filesystem::path> roots;
    for (auto root : pseudoFileSystems)
        addWithResolved(roots, std::filesystem::path(root));
    for (const auto& root : {environment.procRoot, environment.sysRoot}) {
        if (!root.empty())
            addWithResolved(roots, root);
    }
    return roots;
}

bool DiskMapPathRules::isProtectedSystemPath(const std::filesystem::path& path, const platform::Environment& environment)
{
    const auto resolved = resolve(path).native();
    for (const auto& root : protectedRoots(environment)) {
        if (isSameOrInside(resolved, root.native()))
            return true;
    }
    return false;
}

DiskMapPathRules::DiskMapPathRules(const platform::Environment& environment, const std::filesystem::path& resolvedRoot)
{
    nodes_.resize(2);  // 0: no state; 1: the root
    for (const auto& root : protectedRoots(environment))
        add(resolvedRoot, root, false);
    for (const auto& root : excludedRoots(environment))
        add(resolvedRoot, root, true);
    if (nodes_[1].children.empty())
        nodes_.resize(1);
}

void DiskMapPathRules::add(const std::filesystem::path& root, const std::filesystem::path& special, bool excluded)
{
    const auto& r = root.native();
    const auto& s = special.native();
    if (isSameOrInside(r, s)) {
        (excluded ? rootExcluded_ : rootProtected_) = true;
        return;
    }
    if (!isSameOrInside(s, r))
        return;
    std::uint32_t state = 1;
    const auto relative = std::filesystem::path(s).lexically_relative(root);
    for (const auto& component : relative) {
        const auto& name = component.native();
        auto& children = nodes_[state].children;
        auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.first == name; });
        if (it != children.end()) {
            state = it->second;
            continue;
        }
        const auto next = std::uint32_t(nodes_.size());
        children.emplace_back(name, next);
        nodes_.emplace_back();
        state = next;
    }
    (excluded ? nodes_[state].isExcluded : nodes_[state].isProtected) = true;
}

std::uint32_t DiskMapPathRules::step(std::uint32_t state, std::string_view name) const
{
    if (state == 0)
        return 0;
    for (const auto& [childName, index] : nodes_[state].children) {
        if (childName == name)
            return index;
    }
    return 0;
}

}  // namespace ormelin::storage
