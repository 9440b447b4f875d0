#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/environment.h"

namespace ormelin::storage {

// Which paths a Disk Map walk treats specially, decided on resolved paths (symbolic links
// resolved, "." and ".." folded): protected system paths are never offered for the Trash,
// and the kernel's pseudo file systems (/proc, /sys, /dev) are never entered.
//
// A walk resolves only its root; the paths below it are the root's plus the listed names.
// So the rules are kept as a small trie of the special paths that lie below the root, and
// the walk carries its position in it from a folder to its entries (`step`), at the cost
// of one lookup per entry only along the few paths that lead to a special folder.
class DiskMapPathRules {
public:
    // Rules for a walk of `resolvedRoot`.
    DiskMapPathRules(const platform::Environment& environment, const std::filesystem::path& resolvedRoot);

    bool rootProtected() const { return rootProtected_; }
    bool rootExcluded() const { return rootExcluded_; }

    // Positions in the trie; 0 means "no special path below here".
    std::uint32_t rootState() const { return nodes_.size() > 1 ? 1 : 0; }
    std::uint32_t step(std::uint32_t state, std::string_view name) const;
    bool isProtected(std::uint32_t state) const { return state != 0 && nodes_[state].isProtected; }
    bool isExcluded(std::uint32_t state) const { return state != 0 && nodes_[state].isExcluded; }

    // True when the resolved path is, or lies inside, one of the protected system roots
    // (the eight of the original design, the Linux system folders, and the same under the
    // environment's system root).
    static bool isProtectedSystemPath(const std::filesystem::path& path, const platform::Environment& environment);
    // Absolute path with symbolic links of its existing part resolved.
    static std::filesystem::path resolve(const std::filesystem::path& path);
    static std::vector<std::filesystem::path> protectedRoots(const platform::Environment& environment);
    static std::vector<std::filesystem::path> excludedRoots(const platform::Environment& environment);

private:
    struct TrieNode {
        std::vector<std::pair<std::string, std::uint32_t>> children;
        bool isProtected = false;
        bool isExcluded = false;
    };
    void add(const std::filesystem::path& root, const std::filesystem::path& special, bool excluded);

    std::vector<TrieNode> nodes_;
    bool rootProtected_ = false;
    bool rootExcluded_ = false;
};

}  // namespace ormelin::storage
