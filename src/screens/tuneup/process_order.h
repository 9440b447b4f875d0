#pragma once

#include <QObject>

#include <vector>

#include "system/process_info_item.h"

namespace ormelin::screens::tuneup {

// The process table's order: by name as text (case folded first, then exact), by process id
// as a number or by resident size as a number, ascending or descending; ties go by process
// id, so the order never depends on the list's.
class ProcessOrder : public QObject {
    Q_OBJECT

public:
    enum class Key { Name, Pid, Rss };
    Q_ENUM(Key)

    explicit ProcessOrder(QObject* parent = nullptr);

    Key key() const { return key_; }
    Qt::SortOrder order() const { return order_; }
    void sortBy(Key key, Qt::SortOrder order);

    // Whether `a` is shown above `b`.
    bool before(const system::ProcessInfoItem& a, const system::ProcessInfoItem& b) const;
    // The processes in this order.
    std::vector<system::ProcessInfoItem> sorted(std::vector<system::ProcessInfoItem> processes) const;

private:
    Key key_ = Key::Rss;
    Qt::SortOrder order_ = Qt::DescendingOrder;
};

}  // namespace ormelin::screens::tuneup
