#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "advisor/agent_context.h"
#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

// What the review screen's detail pane shows.
enum class ReviewDetail {
    placeholder,  // "Select a Category"
    content,      // the reviewed category's header, tree and footer
    error,        // the failure of the last clean (or scan), with its message
};

// Content when ready with the reviewed category in the results; the error while the state
// holder is in its error state; the placeholder otherwise.
ReviewDetail reviewDetail(const CleanupState& state, std::optional<CleanupCategory> reviewed);

// "1.2 GB selected" and "Clean Up — 1.2 GB".
QString selectedText(std::int64_t selectedBytes);
QString cleanUpTitle(std::int64_t selectedBytes);
// Drawn on the accent colour, on the secondary colour (and disabled) when nothing is selected.
QString cleanUpTint(std::int64_t selectedBytes);
bool cleanUpEnabled(std::int64_t selectedBytes);

// The review's context for the advisor: the category, its size and selection, and its first
// five items in stored order. `results` is null outside ready.
advisor::AgentContext reviewContext(std::optional<CleanupCategory> reviewed, const ScanResult* results);
// Changes whenever the review's context must be built again: the category, the selected size,
// the number of items and the category's size.
QString reviewContextKey(std::optional<CleanupCategory> reviewed, const ScanResult* results);

}  // namespace ormelin::screens::cleanup
