#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

#include "advisor/agent_context.h"
#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

// The review's fixed words.
struct ReviewTexts {
    Q_GADGET
    Q_PROPERTY(QString sidebarTitle MEMBER sidebarTitle)
    Q_PROPERTY(QString selectAll MEMBER selectAll)
    Q_PROPERTY(QString selectNone MEMBER selectNone)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString errorTitle MEMBER errorTitle)
    Q_PROPERTY(QString errorHint MEMBER errorHint)
    Q_PROPERTY(QString startOver MEMBER startOver)

public:
    QString sidebarTitle;  // above the found categories
    QString selectAll;     // "All"
    QString selectNone;    // "None"
    QString placeholder;   // the detail without a category
    QString errorTitle;    // the detail after a failed clean, above its message
    QString errorHint;     // and under it
    QString startOver;     // the toolbar's way back to the overview
};
ReviewTexts reviewTexts();

// One found category in the review's sidebar.
struct SidebarRow {
    Q_GADGET
    Q_PROPERTY(ormelin::cleanup::CleanupCategory category MEMBER category)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString sizeText MEMBER sizeText)
    Q_PROPERTY(bool highlighted MEMBER highlighted)

public:
    CleanupCategory category = CleanupCategory::systemJunk;
    QString title;
    QString sizeText;
    bool highlighted = false;  // the reviewed one
    friend bool operator==(const SidebarRow&, const SidebarRow&) = default;
};
// Every found category, largest first, the reviewed one highlighted; none outside ready.
QList<SidebarRow> sidebarRows(const ScanResult* results, std::optional<CleanupCategory> reviewed);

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
