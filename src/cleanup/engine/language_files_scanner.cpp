/*
 * Finds, for each application bundle directly in /Applications, the .lproj folders in
 * Contents/Resources whose name matches none of the protected language names. It measures those
 * folders in parallel and groups the large enough ones under one node per application.
 * protectedNames turns the user's preferred language codes into the set of kept names, and scan
 * checks every folder against that set. Measured folders then pass through one LinkedFileLedger
 * shared by all applications, so a file hard-linked into several bundles counts only toward the
 * first folder that meets it. Cancellation is checked before each application and after each batch
 * of measurements.
 */
#include "cleanup/engine/language_files_scanner.h"

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"
#include "platform/parallel_for.h"
#include "platform/processors.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

namespace {

// Returns the first non-empty dash-separated piece of the code: "pt-BR" gives "pt", and "-BR"
// gives "BR". When every piece is empty, as for "" or "--", the code itself comes back unchanged.
std::string baseLanguage(const std::string& code)
{
    std::size_t start = 0;
    // The bound is <= so the piece after the last dash is still tried; once start reaches the
    // size, find fails, substr yields an empty piece and the loop ends.
    while (start <= code.size()) {
        auto dash = code.find('-', start);
        auto piece = code.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        if (!piece.empty())
            return piece;
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    return code;
}

}  // namespace

LanguageFilesScanner::LanguageFilesScanner(CleanupCategory category, platform::Environment environment)
    : category_(category), environment_(std::move(environment))
{
}

std::set<std::string> LanguageFilesScanner::protectedNames(const std::vector<std::string>& preferredLanguages)
{
    std::set<std::string> names;
    for (const auto& code : preferredLanguages) {
        const auto base = baseLanguage(code);
        names.insert(code);
        names.insert(base);
        // Both forms are inserted because scan matches a folder by its stem as well as by its full
        // name; for "pt-BR" the set gains pt-BR, pt, pt.lproj and pt-BR.lproj.
        names.insert(base + ".lproj");
        names.insert(code + ".lproj");
    }
    // Base and English are always kept, even when the preference list is empty.
    names.insert({"Base", "Base.lproj", "en", "en.lproj"});
    return names;
}

std::vector<JunkNode> LanguageFilesScanner::scan(const LocationCallback& progress, std::stop_token stop)
{
    const auto keep = protectedNames(environment_.preferredLanguages);
    const auto applications = platform::listDirectory(environment_.systemPath("/Applications"), {.skipHidden = true});

    LinkedFileLedger ledger;
    std::vector<JunkNode> result;
    for (const auto& bundle : applications) {
        // Entries not named *.app are skipped before the stop test, so they cost neither a check
        // nor a progress report.
        if (bundle.path.extension() != ".app")
            continue;
        if (stop.stop_requested())
            throw ScanCancelled();
        if (progress)
            progress(bundle.path);
        // A link to a bundle elsewhere is not followed.
        if (bundle.type != platform::FileType::directory)
            continue;
        const auto resources = bundle.path / "Contents/Resources";
        const auto scanRoot = platform::ScanRoot::of(resources);
        // When Resources yields no scan root, this bundle is skipped rather than failing the whole
        // scan.
        if (!scanRoot)
            continue;

        std::vector<std::filesystem::path> unneeded;
        for (const auto& entry : platform::listDirectory(resources, {.skipHidden = true})) {
            if (entry.path.extension() != ".lproj")
                continue;
            const auto stem = entry.path.stem().native();
            const auto name = entry.path.filename().native();
            if (keep.contains(stem) || keep.contains(name))
                continue;
            unneeded.push_back(entry.path);
        }

        // The folders of one application are measured side by side, on threads of this scan's
        // own: waiting here for Qt's shared pool could wait for ever when this scan itself
        // holds the last of its threads.
        std::vector<std::optional<FoundItem>> measured(unneeded.size());
        FirstWalkError failure;
        platform::forEachParallel(unneeded.size(), platform::usableProcessorCount(), stop,
                                  [&](std::size_t i, std::size_t) {
                                      // Once one measurement has failed, the remaining ones return
                                      // at once; failure keeps the first error so it can be
                                      // rethrown after the loop.
                                      if (failure.failed())
                                          return;
                                      failure.run([&] {
                                          // A cancelled measurement only leaves its slot empty;
                                          // the throwIfStopped below then raises ScanCancelled on
                                          // the scanning thread.
                                          try {
                                              measured[i] = lookAt(scanRoot, unneeded[i], stop);
                                          } catch (const ScanCancelled&) {
                                          }
                                      });
                                  });
        failure.rethrow();
        throwIfStopped(stop);

        std::vector<JunkNode> leaves;
        for (std::size_t i = 0; i < measured.size(); ++i) {
            auto& found = measured[i];
            // The ledger spans all applications, so a folder whose linked files were already
            // counted under an earlier bundle can fall below minimumSize here and be dropped.
            if (!found || !found->info.isDirectory()
                || !ledger.countOnce(*found, [](std::int64_t size) { return size >= minimumSize; }))
                continue;
            auto leaf = listedLeaf(unneeded[i], JunkNode::Kind::languageFile, std::move(*found));
            leaf.displayName = platform::displayName(unneeded[i].stem());
            leaf.isSelected = true;
            leaves.push_back(std::move(leaf));
        }
        // An application left with no folder produces no group.
        if (leaves.empty())
            continue;
        result.push_back(JunkNode{
            .url = bundle.path,
            .displayName = platform::displayName(bundle.path.stem()),
            .kind = JunkNode::Kind::languageFile,
            .sizeBytes = 0,
            .mtime = environment_.now(),
            .children = std::move(leaves),
            .isSelected = true,
        });
    }
    throwIfStopped(stop);
    sortByTotalBytesDescending(result);
    return result;
}

}  // namespace ormelin::cleanup
