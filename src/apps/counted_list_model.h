#pragma once

#include <QAbstractListModel>

namespace ormelin::apps {

// A list model that tells QML how many rows it holds. The count lives here, not in
// RecordListModel, because a class template cannot declare properties or signals.
class CountedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();
};

}  // namespace ormelin::apps
