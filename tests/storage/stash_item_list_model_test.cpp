/*
 * Checks StashItemListModel as a view sees it: which dataChanged, rowsRemoved and modelReset
 * signals a selection change or a removal sends, and what each role returns. The selection is a
 * std::set the test owns and edits itself before telling the model, through selectionFlipped,
 * which ids flipped. Heard turns each signal into a line of text so whole sequences can be
 * compared. QAbstractItemModelTester checks the model's consistency alongside and fails the test
 * at once on a breach.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>

#include <algorithm>

#include "storage/stash_item_list_model.h"

namespace ormelin::storage {
namespace {

using Role = StashItemListModel::Role;

// Item i has path /h/fi and size 100 + i bytes, so /h/f3 weighs 103; the items have no dates and
// the category downloads.
std::vector<ClutterItem> itemsNamed(int count)
{
    std::vector<ClutterItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(makeClutterItem("/h/f" + std::to_string(i), 100 + i, std::nullopt, std::nullopt,
                                        ClutterCategory::downloads));
    return items;
}

// What a view hears of the model: one line per signal, with the rows it names.
struct Heard {
    std::vector<std::string> lines;
    explicit Heard(StashItemListModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
            lines.push_back("changed " + std::to_string(a.row()) + "-" + std::to_string(b.row()));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            lines.push_back("removed " + std::to_string(first) + "-" + std::to_string(last));
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { lines.push_back("reset"); });
    }
};

TEST(StashItemListModel, SelectionChangesUpdateOnlyTheRowsThatFlipped)
{
    std::set<std::string> selection;
    StashItemListModel model(selection);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto items = itemsNamed(40);
    // Row 40 repeats /h/f3, so flipping that one id must update both row 3 and row 40.
    items.push_back(items[3]);  // one path listed twice
    model.setItems(items);
    Heard heard(model);

    selection.insert("/h/f3");
    model.selectionFlipped({"/h/f3"});
    // Rows 3 and 40 are far apart, so each gets its own signal, and both count toward the totals:
    // 2 rows and 2 * 103 bytes.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"changed 3-3", "changed 40-40"}));
    EXPECT_EQ(model.selectedCount(), 2);
    EXPECT_EQ(model.selectedBytes(), 2 * 103);
    EXPECT_TRUE(model.data(model.index(40), int(Role::selected)).toBool());

    // Many at once (Smart Select): one update from the first to the last row concerned.
    heard.lines.clear();
    std::vector<std::string> flipped;
    for (int i = 10; i < 30; ++i)
        flipped.push_back("/h/f" + std::to_string(i));
    std::sort(flipped.begin(), flipped.end());
    selection.insert(flipped.begin(), flipped.end());
    model.selectionFlipped(flipped);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"changed 10-29"});
    // Ids /h/f10 to /h/f29 select 20 rows, and the two /h/f3 rows from before make 22.
    EXPECT_EQ(model.selectedCount(), 22);

    // An id no row carries changes nothing a view sees.
    heard.lines.clear();
    selection.insert("/not/listed");
    model.selectionFlipped({"/not/listed"});
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_EQ(model.selectedCount(), 22);
}

TEST(StashItemListModel, MovedItemsLeaveRowByRowOrAtOnceWhenScattered)
{
    struct Case {
        const char* name;
        int rows;
        std::vector<int> removed;
        std::vector<std::string> heard;
    };
    // Every even row of 200 is removed, which leaves 100 runs of one row each.
    std::vector<int> everyOther;
    for (int i = 0; i < 200; i += 2)
        everyOther.push_back(i);
    // Runs are announced from the last one back (9, then 5, then 0-1), so the rows each signal
    // names still match the model when it is sent.
    const Case cases[] = {
        {"a few runs, last first", 10, {0, 1, 5, 9}, {"removed 9-9", "removed 5-5", "removed 0-1"}},
        {"nothing removed", 10, {}, {}},
        {"more runs than are worth removing one by one", 200, everyOther, {"reset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // /h/f1 and /h/f2 are selected before the removal, so the count afterwards shows whether
        // selected ids that left still count: in the first case /h/f1 goes and 1 remains.
        std::set<std::string> selection{"/h/f1", "/h/f2"};
        StashItemListModel model(selection);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const auto items = itemsNamed(c.rows);
        model.setItems(items);
        EXPECT_EQ(model.selectedCount(), 2);
        Heard heard(model);
        std::vector<ClutterItem> now;
        for (int i = 0; i < c.rows; ++i)
            if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end())
                now.push_back(items[std::size_t(i)]);
        model.keepOnly(now);
        EXPECT_EQ(heard.lines, c.heard);
        EXPECT_EQ(model.items(), now);
        const bool f1Left = std::find(c.removed.begin(), c.removed.end(), 1) == c.removed.end();
        const bool f2Left = std::find(c.removed.begin(), c.removed.end(), 2) == c.removed.end();
        EXPECT_EQ(model.selectedCount(), int(f1Left) + int(f2Left));
    }
}

TEST(StashItemListModel, RolesForTheScreen)
{
    std::set<std::string> selection;
    StashItemListModel model(selection);
    // A path kept as raw bytes: the id role yields display text, and idOfDisplayId must turn that
    // text back into the very same bytes.
    const std::string odd = "/h/Downloads/caf\xe9.bin";
    auto item = makeClutterItem(odd, 4096, std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)),
                                std::nullopt, ClutterCategory::duplicates, "abc");
    model.setItems({item});
    const auto index = model.index(0);
    const auto id = model.data(index, int(Role::id)).toString();
    EXPECT_EQ(StashItemListModel::idOfDisplayId(id), odd);  // the exact bytes come back
    EXPECT_TRUE(model.data(index, int(Role::name)).toString().startsWith("caf"));
    EXPECT_EQ(model.data(index, int(Role::sizeBytes)).toLongLong(), 4096);
    EXPECT_EQ(model.data(index, int(Role::modified)).toDateTime().toSecsSinceEpoch(), 1'700'000'000);
    // No last access was given, so this role yields an invalid QVariant rather than a date.
    EXPECT_FALSE(model.data(index, int(Role::lastAccessed)).isValid());
    EXPECT_EQ(model.data(index, int(Role::groupKey)).toString(), "abc");
    EXPECT_EQ(model.roleNames().value(int(Role::id)), "itemId");
}

}  // namespace
}  // namespace ormelin::storage
