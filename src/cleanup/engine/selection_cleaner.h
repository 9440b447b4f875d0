#pragma once

#include <QUuid>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cleanup/engine/clean_report.h"
#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/scan_engine.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Carries out the clean of a selection of one category, off the GUI thread, as the
// category's clean method says. Trash folders (CleanMethod::emptyTrashFolders) cannot go to
// the Trash themselves: the entries the scan measured in each selected folder are removed
// for good (the folders kept, anything trashed since the scan left alone), each removed
// entry counting as one item. Otherwise every selected, unexcluded leaf is moved to the
// Trash, one after the other, and only while it is what the scan listed. Whatever cannot be taken
// stays where it is and is named in the outcome with its reason, and the clean goes on
// with the rest: an item that changed since the scan, one that could not be moved (no
// permission, a full volume, …), a Trash entry that could not be deleted (and why). An item that is
// no longer there is passed over (neither moved nor left).
class SelectionCleaner {
public:
    // The report of the clean (each item left named with its category and leaf), and the
    // leaves that stay (a Trash folder not emptied completely among them).
    struct Outcome : CleanReport {
        std::set<QUuid> stayed;
    };

    explicit SelectionCleaner(platform::Environment environment);

    Outcome clean(const std::vector<JunkNode>& selection, CleanupCategory category) const;
    // The selections of several categories, one category after the other, in one outcome.
    Outcome clean(const ScanResult& selections) const;

private:
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
