#pragma once

#include <QUuid>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cleanup/engine/clean_report.h"
#include "cleanup/engine/junk_node.h"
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
// permission, a full volume, …), a Trash entry that could not be removed. An item that is
// no longer there is passed over (neither moved nor left).
class SelectionCleaner {
public:
    struct Outcome {
        int itemCount = 0;                // items moved plus Trash entries removed
        std::int64_t reclaimedBytes = 0;  // sizes of those items and entries
        std::vector<LeftItem> left;       // what stays, in the order it was met
        std::set<QUuid> stayed;           // the leaves those items are (a Trash folder not emptied completely)
    };

    explicit SelectionCleaner(platform::Environment environment);

    Outcome clean(const std::vector<JunkNode>& selection, CleanupCategory category) const;

private:
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
