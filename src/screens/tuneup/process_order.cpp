/*
 * Holds the process table's key and direction and sorts a copy of the processes by them. before()
 * is the comparison; rising() gives the ascending form, and descending is rising() with its
 * arguments swapped. The default is resident size, descending. Every key ends in a comparison of
 * ids, so processes with distinct ids never compare equal, and the unstable std::sort still gives
 * one order for one set.
 */
#include "screens/tuneup/process_order.h"

#include <algorithm>

#include "ui/kit/visible_text.h"

namespace ormelin::screens::tuneup {

ProcessOrder::ProcessOrder(QObject* parent) : QObject(parent) {}

void ProcessOrder::sortBy(Key key, Qt::SortOrder order)
{
    key_ = key;
    order_ = order;
}

namespace {

// Ascending, ties by id.
bool rising(const system::ProcessInfoItem& a, const system::ProcessInfoItem& b, ProcessOrder::Key key)
{
    switch (key) {
    case ProcessOrder::Key::Name: {
        // As the table shows the names.
        const QString left = ui::visibleName(a.name);
        const QString right = ui::visibleName(b.name);
        // Folded first, exact second: "Safari" and "safari" tie when folded, and the exact
        // comparison puts "Safari" first.
        int order = left.compare(right, Qt::CaseInsensitive);
        if (order == 0)
            order = left.compare(right, Qt::CaseSensitive);
        if (order != 0)
            return order < 0;
        break;
    }
    case ProcessOrder::Key::Rss:
        if (a.rssBytes != b.rssBytes)
            return a.rssBytes < b.rssBytes;
        break;
    case ProcessOrder::Key::Pid:
        break;
    }
    // Each key ends here, and Pid comes here directly.
    return a.id < b.id;
}

}  // namespace

bool ProcessOrder::before(const system::ProcessInfoItem& a, const system::ProcessInfoItem& b) const
{
    // Swapping also reverses the tie-break: by RSS descending, the higher id comes first among
    // equal sizes.
    return order_ == Qt::AscendingOrder ? rising(a, b, key_) : rising(b, a, key_);
}

std::vector<system::ProcessInfoItem> ProcessOrder::sorted(std::vector<system::ProcessInfoItem> processes) const
{
    std::sort(processes.begin(), processes.end(),
              [this](const system::ProcessInfoItem& a, const system::ProcessInfoItem& b) { return before(a, b); });
    return processes;
}

}  // namespace ormelin::screens::tuneup
