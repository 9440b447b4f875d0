#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/environment.h"

namespace ormelin::storage {

// Which paths a Disk Map walk treats specially, decided on paths as scanned (no symbolic
// link is resolved; "." and ".." are folded by their text): protected system paths are
// never offered for the Trash, and the kernel's pseudo file systems (/proc, /sys, /dev) are
// never entered from above.
//
// A path is protected when it is, or lies inside, a protected system folder, unless it is,
// or lies inside, a place for the user's own files beneath one: removable media
// (/run/media), homes (/var/home, and the user's own home wherever it lies) and mount
// points (/var/mnt).
//
// A walk's paths are the root's plus the listed names. So the rules are kept as a small
// trie of the special paths that lie below the root, and the walk carries its position in
// it from a folder to its entries (`step`), at the cost of one lookup per entry only along
// the few paths that lead to a special folder.
class DiskMapPathRules {
public:
    // Rules for a walk of `root`, as scanned.
    DiskMapPathRules(const platform::Environment& environment, const std::filesystem::path& root);

    bool rootProtected() const { return rootProtected_; }

    // Positions in the trie; 0 means "no special path below here".
    std::uint32_t rootState() const { return nodes_.size() > 1 ? 1 : 0; }
    std::uint32_t step(std::uint32_t state, std::string_view name) const;
    bool isProtected(std::uint32_t state) const { return state != 0 && nodes_[state].isProtected; }
    // A place for the user's files inside a protected folder: it and what lies inside it
    // are not protected.
    bool isExempt(std::uint32_t state) const { return state != 0 && nodes_[state].isExempt; }
    bool isExcluded(std::uint32_t state) const { return state != 0 && nodes_[state].isExcluded; }

    // True when the path, as given, is protected (see the class comment). The protected
    // folders are the eight of the original design, the Linux system folders, and the
    // same under the environment's system root.
    static bool isProtectedSystemPath(const std::filesystem::path& path, const platform::Environment& environment);
    // The protected folder a protected path is, or lies inside; nullopt when not protected.
    static std::optional<std::filesystem::path> protectingFolder(const std::filesystem::path& path,
                                                                 const platform::Environment& environment);
    // The absolute path with "." and ".." folded and no trailing "/"; links are not resolved.
    static std::filesystem::path asScanned(const std::filesystem::path& path);
    static std::vector<std::filesystem::path> protectedRoots(const platform::Environment& environment);
    static std::vector<std::filesystem::path> exemptRoots(const platform::Environment& environment);
    static std::vector<std::filesystem::path> excludedRoots(const platform::Environment& environment);

private:
    enum class Kind { isProtected, isExempt, isExcluded };
    struct TrieNode {
        std::vector<std::pair<std::string, std::uint32_t>> children;
        bool isProtected = false;
        bool isExempt = false;
        bool isExcluded = false;
    };
    // Marks `special` in the trie when it lies below the root; returns true when the root
    // itself is, or lies inside, `special`.
    bool add(const std::filesystem::path& root, const std::filesystem::path& special, Kind kind);

    std::vector<TrieNode> nodes_;
    bool rootProtected_ = false;
};

}  // namespace ormelin::storage
