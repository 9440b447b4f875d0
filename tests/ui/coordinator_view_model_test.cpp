// The base of the view models that follow a coordinator: it hears only the coordinator set
// now, reads everything again on each change of coordinator, takes nothing of another type,
// and lets go of a coordinator that is destroyed.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "ui/kit/coordinator_view_model.h"

namespace ormelin::ui {
namespace {

class FakeCoordinator : public QObject {
    Q_OBJECT
signals:
    void stateChanged();
};

class OtherObject : public QObject {
    Q_OBJECT
};

class FollowingModel : public CoordinatorViewModelOf<FakeCoordinator> {
public:
    int readings = 0;      // coordinatorReplaced
    int announcements = 0;  // stateChanged heard

private:
    void watch(FakeCoordinator& coordinator) override
    {
        connect(&coordinator, &FakeCoordinator::stateChanged, this, [this] { ++announcements; });
    }
    void coordinatorReplaced() override { ++readings; }
};

TEST(CoordinatorViewModel, FollowsTheCoordinatorSetNow)
{
    FakeCoordinator first, second;
    OtherObject other;
    FollowingModel model;
    QSignalSpy changed(&model, &CoordinatorViewModel::coordinatorChanged);

    struct Step {
        const char* name;
        QObject* set;
        QObject* expected;
        int readings, changes;
    };
    const Step steps[] = {
        {"the first coordinator", &first, &first, 1, 1},
        {"the same again changes nothing", &first, &first, 1, 1},
        {"another one", &second, &second, 2, 2},
        {"an object of another type counts as none", &other, nullptr, 3, 3},
        {"none again changes nothing", nullptr, nullptr, 3, 3},
        {"back to the first", &first, &first, 4, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        model.setCoordinatorObject(step.set);
        EXPECT_EQ(model.coordinatorObject(), step.expected);
        EXPECT_EQ(model.readings, step.readings);
        EXPECT_EQ(changed.count(), step.changes);
    }

    // Only the coordinator followed now is heard.
    model.announcements = 0;
    emit second.stateChanged();
    EXPECT_EQ(model.announcements, 0);
    emit first.stateChanged();
    EXPECT_EQ(model.announcements, 1);
    EXPECT_EQ(model.coordinator(), &first);
}

TEST(CoordinatorViewModel, ACoordinatorThatGoesAwayIsLetGo)
{
    FollowingModel model;
    auto coordinator = std::make_unique<FakeCoordinator>();
    model.setCoordinator(coordinator.get());
    coordinator.reset();
    EXPECT_EQ(model.coordinator(), nullptr);
    FakeCoordinator next;
    model.setCoordinator(&next);  // a new one is taken as usual
    emit next.stateChanged();
    EXPECT_EQ(model.announcements, 1);
}

}  // namespace
}  // namespace ormelin::ui

#include "coordinator_view_model_test.moc"
