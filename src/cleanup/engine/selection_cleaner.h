#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cleanup/engine/junk_node.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Carries out the clean of a selection, off the GUI thread. Selected Trash folders cannot
// go to the Trash themselves: they are emptied (their contents removed for good, the
// folders kept), each counting as one item. Every other selected, unexcluded leaf is moved
// to the Trash in one request.
class SelectionCleaner {
public:
    struct Outcome {
        int itemCount = 0;
        std::optional<std::string> error;  // the user-facing message when the clean failed
    };

    explicit SelectionCleaner(platform::Environment environment);

    Outcome clean(const std::vector<JunkNode>& selection) const;

private:
    const platform::Environment environment_;
};

}  // namespace ormelin::cleanup
