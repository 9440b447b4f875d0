#pragma once

// Steps the Deep Clean window tests share: a small junk tree, where its items land, and a
// look at a state while the state holder publishes it. A test says `using namespace test;`.

#include <gtest/gtest.h>

#include <QObject>
#include <QThreadPool>
#include <QQuickItem>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/ui_driver.h"
#include "cleanup/engine/cleanup_coordinator.h"
#include "support/test_environment.h"
#include "deep_clean_fixtures.h"

namespace ormelin::screens::cleanup::test {

using ormelin::app::UiDriver;
using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupCoordinator;
using ormelin::cleanup::CleanupState;
using Phase = CleanupState::Phase;

// How long a scan or a clean of a small tree may take on a busy machine.
constexpr UiDriver::Timeout slow{30'000};

// Three application caches of 3, 4 and 5 MiB: System Junk's "User Cache Files".
inline void addCaches(ormelin::test::TestEnvironment& env)
{
    using ormelin::test::MiB;
    env.addHome({"Library/Caches/com.example.alpha/data.bin", 3 * MiB});
    env.addHome({"Library/Caches/com.example.beta/data.bin", 4 * MiB});
    env.addHome({"Library/Caches/com.example.gamma/data.bin", 5 * MiB});
}

inline std::filesystem::path homeTrashFiles(const ormelin::test::TestEnvironment& env)
{
    return env.home() / ".local/share/Trash/files";
}

// The children of System Junk's cache group, as the scan found them.
inline std::vector<ormelin::cleanup::JunkNode> cacheItems(CleanupCoordinator& coordinator)
{
    for (const auto& node : coordinator.results()->at(ormelin::cleanup::CleanupCategory::systemJunk))
        if (node.displayName == "User Cache Files")
            return node.children;
    return {};
}

inline QString textOf(app::UiDriver& driver, const QString& name)
{
    auto* item = driver.find(name);
    return item ? item->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
}

// The item the window toolbar's navigation slot holds now ("Start Over" while reviewing).
inline QQuickItem* navigationSlotItem(app::UiDriver& driver)
{
    auto* slot = driver.findAll("toolbarNavigation").value(0);
    return slot ? qobject_cast<QQuickItem*>(slot->property("item").value<QObject*>()) : nullptr;
}

// Runs `look` inside the state holder's publication of `phase`, after the screens have
// followed it and before anything else runs: a passing state (a scan starting, a clean under
// way) is looked at and drawn while it is certainly on screen.
class WhenPublished {
public:
    WhenPublished(CleanupCoordinator* coordinator, CleanupState::Phase phase, std::function<void()> look)
    {
        connection_ = QObject::connect(coordinator, &CleanupCoordinator::stateChanged, [=, this] {
            if (coordinator->state().phase() != phase || seen_)
                return;
            seen_ = true;
            look();
        });
    }
    ~WhenPublished() { QObject::disconnect(connection_); }
    WhenPublished(const WhenPublished&) = delete;
    WhenPublished& operator=(const WhenPublished&) = delete;
    bool seen() const { return seen_; }

private:
    QMetaObject::Connection connection_;
    bool seen_ = false;
};

// A test of the Deep Clean window over its own test environment; it ends once every scan or
// move still running on the thread pool has ended.
class DeepCleanWindowTest : public ::testing::Test {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
    ormelin::test::TestEnvironment env;
};

}  // namespace ormelin::screens::cleanup::test
