// How the Apps lists tell their views of a new list: row by row when the new list only lost
// rows, as a whole otherwise; and which rows a new selection touches.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <string>
#include <utility>
#include <vector>

#include "apps/installed_app_list_model.h"

namespace ormelin::apps {
namespace {

// A record whose name equals its id, with a bundle path built from the id and a size of 100 unless
// given.
InstalledApp app(const std::string& id, std::int64_t bytes = 100)
{
    return InstalledApp{.id = id, .bundleURL = "/Applications/" + id + ".app", .name = QString::fromStdString(id),
                        .bundleSizeBytes = bytes};
}

// Each character becomes a one-letter app: "ABC" gives A, B and C in that order.
std::vector<InstalledApp> apps(const std::string& ids)
{
    std::vector<InstalledApp> list;
    for (char id : ids)
        list.push_back(app(std::string(1, id)));
    return list;
}

// Reads the names through the model's name role. Since names equal ids here, the result spells the
// row order, such as "ABC".
std::string idsOf(const InstalledAppListModel& model)
{
    std::string ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids += model.data(model.index(row), int(InstalledAppListModel::Role::name)).toString().toStdString();
    return ids;
}

// What a view heard, in order: "reset", "-2..3" for rows removed, "~1..1" for rows changed.
struct Heard {
    std::vector<std::string> said;
    // Insertions and layout changes are recorded too, so a model sending the wrong kind of notice
    // fails the comparison rather than passing silently.
    explicit Heard(InstalledAppListModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { said.push_back("reset"); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            said.push_back("-" + std::to_string(first) + ".." + std::to_string(last));
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& top, const QModelIndex& bottom) {
                             said.push_back("~" + std::to_string(top.row()) + ".." + std::to_string(bottom.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { said.push_back("inserted"); });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { said.push_back("layout"); });
    }
};

TEST(RecordListModel, ANewListThatOnlyLostRowsChangesRowByRow)
{
    auto bigger = apps("ABC");
    bigger[1].bundleSizeBytes = 999;
    auto both = apps("BD");
    both[0].name = "B renamed";
    struct Case {
        const char* what;
        std::vector<InstalledApp> before, after;
        std::vector<std::string> heard;
    };
    // "two runs" from ABCDE to BE removes C and D (rows 2..3) before A (row 0), so the earlier row
    // numbers stay valid. In "a row lost and a kept one changed", the renamed B is reported at row
    // 0, its row after A and C are gone.
    const Case cases[] = {
        {"one uninstalled from the middle", apps("ABCDE"), apps("ABDE"), {"-2..2"}},
        {"two runs, the last first", apps("ABCDE"), apps("BE"), {"-2..3", "-0..0"}},
        {"the last", apps("ABC"), apps("AB"), {"-2..2"}},
        {"all of them", apps("ABC"), {}, {"-0..2"}},
        {"the same list", apps("ABC"), apps("ABC"), {}},
        {"a kept row changed", apps("ABC"), bigger, {"~1..1"}},
        {"a row lost and a kept one changed", apps("ABCD"), both, {"-2..2", "-0..0", "~0..0"}},
        {"a new row", apps("ABC"), apps("ABCD"), {"reset"}},
        {"the same rows in another order", apps("ABC"), apps("BAC"), {"reset"}},
        {"a row in place of another", apps("ABC"), apps("ABX"), {"reset"}},
        {"a first list", {}, apps("AB"), {"reset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstalledAppListModel model;
        model.setApps(c.before);
        // Attached after the first list and before the second, so only the update is checked.
        // Fatal aborts on any broken model rule.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        Heard heard(model);
        model.setApps(c.after);
        EXPECT_EQ(heard.said, c.heard);
        // Whatever was signalled, the model must end holding exactly the new list.
        EXPECT_EQ(model.apps(), c.after);
    }
}

TEST(RecordListModel, TwoCopiesWithOneIdEndAsTheNewList)
{
    // Copies of one application in two folders share an id: whichever row is kept, the rows
    // shown are the new list's.
    auto first = app("A", 1), second = app("A", 2);
    // The two copies differ in size and folder but share the id "A".
    second.bundleURL = "/opt/A.app";
    InstalledAppListModel model;
    model.setApps({first, second, app("B")});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setApps({second, app("B")});
    // The copy shown is the new list's second copy, not the first one that was listed before.
    EXPECT_EQ(model.apps(), (std::vector<InstalledApp>{second, app("B")}));
}

TEST(RecordListModel, ASelectionTellsOnlyTheRowsWhoseTickChanged)
{
    struct Case {
        const char* what;
        std::set<std::string> before, after;
        std::vector<std::string> heard;
    };
    // Adjacent rows are told as one range (all ticked, 0..2). A and C, with B between them, come
    // as two. An id no row has touches nothing.
    const Case cases[] = {
        {"one ticked", {}, {"B"}, {"~1..1"}},
        {"one more ticked", {"A"}, {"A", "C"}, {"~2..2"}},
        {"all cleared", {"A", "C"}, {}, {"~0..0", "~2..2"}},
        {"all ticked", {}, {"A", "B", "C"}, {"~0..2"}},
        {"an id no row has", {"A"}, {"A", "gone"}, {}},
        {"the same", {"A"}, {"A"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstalledAppListModel model;
        model.setApps(apps("ABC"));
        // The starting selection is set before listening, so only the change is heard.
        model.setSelection(c.before);
        Heard heard(model);
        model.setSelection(c.after);
        EXPECT_EQ(heard.said, c.heard);
        std::string ticked;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), int(InstalledAppListModel::Role::isSelected)).toBool())
                ticked += idsOf(model)[std::size_t(row)];
        std::string expected;
        for (const auto& id : {"A", "B", "C"})
            if (c.after.contains(id))
                expected += id;
        EXPECT_EQ(ticked, expected);
    }
}

}  // namespace
}  // namespace ormelin::apps
