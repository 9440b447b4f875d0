#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "screens/cleanup/junk_results.h"

namespace ormelin::screens::cleanup {

// A question put to the user before a clean: what will happen, line by line what it takes,
// and the label of the button that goes ahead.
struct CleanConfirmation {
    QString title;
    QString message;
    struct Line {
        QString label;
        QString value;
        friend bool operator==(const Line&, const Line&) = default;
    };
    std::vector<Line> lines;  // one per category, then the total
    QString confirmTitle;
    bool destructive = false;  // the button that goes ahead removes files for good
};

// Before "Clean All": each category it will clean with its selected size, and the total.
// Says so when the plan moves the user's own files (old downloads, mail attachments).
CleanConfirmation cleanAllConfirmation(const std::vector<PlannedClean>& plan);

// Before a clean that empties Trash folders: the size, and that it is for good.
CleanConfirmation emptyTrashConfirmation(std::int64_t selectedBytes);

}  // namespace ormelin::screens::cleanup
