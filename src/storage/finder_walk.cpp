#include "storage/finder_walk.h"

#include <algorithm>

#include "platform/walker.h"

namespace ormelin::storage {

namespace fs = std::filesystem;

std::vector<fs::path> existingHomeRoots(const platform::Environment& environment,
                                        std::initializer_list<std::string_view> names)
{
    std::vector<fs::path> roots;
    for (auto name : names) {
        auto candidate = environment.home / fs::path(std::string(name));
        std::error_code error;
        if (fs::exists(candidate, error))  // follows a link, as a user expects of ~/Downloads
            roots.push_back(std::move(candidate));
    }
    return roots;
}

std::string pathExtensionLower(std::string_view name)
{
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string ext(name.substr(dot + 1));
    for (auto& c : ext) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return ext;
}

bool walkFinderRoots(const std::vector<fs::path>& roots, const FinderWalkRule& rule,
                     const std::function<void(const FinderEntry&)>& accept, std::stop_token stop)
{
    platform::WalkOptions options;
    options.skipHidden = true;
    options.skipPackageContents = true;
    options.maxDepth = rule.maxDepth;

    for (const auto& root : roots) {
        if (stop.stop_requested())
            return false;
        const auto scanRoot = platform::ScanRoot::of(root);
        if (!scanRoot)
            continue;
        fs::path start = root;
        if (auto info = platform::fileInfo(root); info && info->isSymlink()) {
            std::error_code error;
            start = fs::canonical(root, error);
            if (error)
                continue;
        }
        // Entries are handed over under the root as named (~/Downloads/…, also when
        // ~/Downloads links elsewhere), the form every finder and the Trash see.
        const bool linked = start != root;
        const auto startLength = start.native().size();
        fs::path shown;
        bool finished = platform::walk(start, options, [&](const platform::WalkEntry& entry) {
            if (!rule.extensions.empty()) {
                auto ext = pathExtensionLower(entry.name);
                if (std::find(rule.extensions.begin(), rule.extensions.end(), ext) == rule.extensions.end())
                    return platform::WalkAction::proceed;
            }
            const auto& info = entry.info;
            if (info.isDirectory())
                return platform::WalkAction::proceed;
            if (rule.directoryRule == DirectoryRule::regularFilesOnly && !info.isRegular())
                return platform::WalkAction::proceed;
            if (linked) {
                shown = root.native() + entry.path.native().substr(startLength);
                accept(FinderEntry{shown, info, scanRoot});
            } else {
                accept(FinderEntry{entry.path, info, scanRoot});
            }
            return platform::WalkAction::proceed;
        }, stop);
        if (!finished)
            return false;
    }
    return true;
}

void sortBySizeDescending(std::vector<ClutterItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const ClutterItem& a, const ClutterItem& b) { return a.sizeBytes > b.sizeBytes; });
}

}  // namespace ormelin::storage
