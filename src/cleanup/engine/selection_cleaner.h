#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/engine/junk_node.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Carries out the clean of a selection, off the GUI thread. Selected Trash folders cannot
// go to the Trash themselves: the entries the scan measured in them are removed for good
// (the folders kept, anything trashed since the scan left alone), each removed entry
// counting as one item. Every other selected, unexcluded leaf is moved to the Trash, one
// after the other, and only while it is what the scan listed: one that changed since the
// scan stays and is named in the outcome, one that is no longer there is passed over
// (neither moved nor failed), and any other failure ends the clean.
class SelectionCleaner {
public:
    struct Outcome {
        int itemCount = 0;                 // items moved plus Trash entries removed
        std::int64_t reclaimedBytes = 0;   // sizes of those items and entries
        std::vector<std::string> changed;  // names (UTF-8) of the items left: changed since the scan
        std::optional<std::string> error;  // the user-facing message when the clean failed
    };

    explicit SelectionCleaner(platform::Environment environment);

    Outcome clean(const std::vector<JunkNode>& selection) const;

private:
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
