#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "storage/clutter_item.h"
#include "storage/stash_item_list_model.h"

namespace ormelin::screens::storage {

// The Stash category detail's list: the items of the tab on screen that match the search,
// and, for duplicates and similar images, grouped into sections, each opened by a header
// row. Follows a StashItemListModel (the coordinator's tab): rows and search rebuild it, a
// selection change updates only the rows it touches.
class StashVisibleItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int itemCount READ itemCount NOTIFY layoutRebuilt)

public:
    enum class Role {
        isHeader = Qt::UserRole + 1,  // a group's header row, else an item's row
        sectionKey,                   // the group's key (grouped lists; empty otherwise)
        eyebrow,                  // header: "<n> copies"
        recoverableText,          // header: "· <bytes> recoverable"
        itemId,                   // item: opaque id (StashItemListModel::displayId)
        name,                     // item: file name, as ui::visibleText shows it
        folder,                   // item: the folder that holds it, as ui::visibleText shows it
        sizeText,                 // item: file-style bytes
        ageText,                  // item: "Not opened in <m> months" or empty
        symbol,                   // item: the kind of file
        selected,                 // item
    };
    Q_ENUM(Role)

    struct Row {
        bool isHeader = false;
        int source = -1;      // item: its row in the source list
        QString sectionKey{};
        QString eyebrow{};
        QString recoverableText{};
    };

    explicit StashVisibleItemsModel(QObject* parent = nullptr);

    // Whether an item's file name, or failing that its folder's path, holds the search
    // (letters compared without regard to case; accents count). An empty search matches all.
    static bool matches(const ormelin::storage::ClutterItem& item, const QString& search);
    // The rows for a list: the matching items in order, or, when grouped, one section per
    // group (by groupKey, else the item's id) of matching items, the groups ordered by their
    // first item's size, largest first, equal sizes by key. A header counts the group's
    // visible members and what moving all but the one Smart Select keeps (the newest) frees.
    static std::vector<Row> rowsFor(const std::vector<ormelin::storage::ClutterItem>& items, const QString& search,
                                    bool grouped);

    void setSource(ormelin::storage::StashItemListModel* source, const std::set<std::string>* selection);
    void setGrouped(bool grouped);
    void setSearch(const QString& search);
    // The clock the age texts are measured against (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    int itemCount() const { return int(itemRows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }
    // The item rows counted from 0 in list order, headers left out: the position of a row
    // (-1 for a header or no row), the row at a position (-1 for none), and its item's id.
    int positionOfRow(int row) const;
    int rowOfPosition(int position) const;
    const std::string& idAt(int position) const;
    // Selected items of the tab that the search hides.
    int hiddenSelectedCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void layoutRebuilt();

private:
    void rebuild();
    void sourceDataChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);

    QPointer<ormelin::storage::StashItemListModel> source_;
    const std::set<std::string>* selection_ = nullptr;
    bool grouped_ = false;
    QString search_;
    std::vector<Row> rows_;
    std::vector<int> rowOfSource_;  // -1 for hidden items
    std::vector<int> itemRows_;     // the rows that are items, in order
};

}  // namespace ormelin::screens::storage
