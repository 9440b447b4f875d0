#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <vector>

#include "cleanup/engine/cleanup_category.h"
#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/scan_progress.h"
#include "cleanup/engine/scanner_registry.h"

class QObject;

namespace ormelin::cleanup {

// The non-empty results of one scan, by category.
using ScanResult = std::map<CleanupCategory, std::vector<JunkNode>>;

// Runs every scanner of a registry at the same time and gathers their results.
class ScanEngine {
public:
    using ProgressCallback = std::function<void(const ScanProgress&)>;

    explicit ScanEngine(std::shared_ptr<ScannerRegistry> registry);

    // The engine over the shared registry, made on first use.
    static std::shared_ptr<ScanEngine> shared();

    const std::shared_ptr<ScannerRegistry>& registry() const { return registry_; }

    // Synchronous; run it off the GUI thread. Every location a scanner reports becomes one
    // ScanProgress passed to `progress` on a thread of the scan, one call at a time (wrap
    // the callback with throttledTo to have it called on a QObject's thread). When a
    // scanner fails, the others are asked to stop and awaited, and the first error is
    // thrown unchanged; a stop request of the caller reaches every scanner.
    ScanResult scan(const ProgressCallback& progress, std::stop_token stop = {}) const;

    // Call on the thread of `context`. Returns a callback that any thread may call, and
    // that hands its records to `callback` on the context's thread, while the context still
    // exists (records that arrive after it is gone are dropped), at most one every
    // `interval`: a record that comes while an earlier one waits replaces it, so `callback`
    // sees the newest record, and the last record offered is always delivered (at most an
    // interval after the delivery before it). A burst of records thus costs the context's
    // thread one call, never a queue of them. Records may arrive after scan has returned.
    static ProgressCallback throttledTo(QObject* context, std::chrono::milliseconds interval,
                                        ProgressCallback callback);

    // Counts the blocks of each file with other links once in the whole result, as du
    // does: at its first leaf in category order (each scanner already counts it once among
    // its own items), so every total, selection and reclaimed figure holds them once. A
    // leaf left with no byte of its own is dropped, and so is a group or category emptied.
    static void countLinkedFilesOnce(ScanResult& result);

private:
    const std::shared_ptr<ScannerRegistry> registry_;
};

}  // namespace ormelin::cleanup
