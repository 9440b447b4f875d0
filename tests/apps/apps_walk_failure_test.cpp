// An Apps scan whose walk cannot read a folder it must enter (the process out of
// descriptors) ends in the error state with the walk's message, never with sizes short of
// what is there, and never stuck scanning.
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>

#include <string>
#include <variant>

#include "app_fixtures.h"
#include "apps/applications_coordinator.h"
#include "platform/visible_text.h"
#include "support/descriptor_limit.h"

namespace ormelin::apps {
namespace {

using namespace ormelin::apps::test;

TEST(AppsWalkFailure, AScanOutOfDescriptorsEndsInItsError)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    ormelin::test::TestEnvironment env;
    const auto bundle = addBundle(env.systemRoot(), {.path = "Applications/Deep.app", .info = appInfo("com.example.Deep")});
    std::string folder = "Applications/Deep.app/Contents/Resources/deep";
    for (int level = 0; level < 12; ++level) {
        env.addSystem({folder + "/part.bin", 4 * KiB});
        folder += "/d";
    }
    ApplicationsCoordinator coordinator(env.environment());
    {
        ormelin::test::DescriptorLimit limit(2);
        ASSERT_TRUE(limit.lowered());
        coordinator.scan();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !std::holds_alternative<ApplicationsCoordinator::Scanning>(coordinator.state()); }, 10'000));
    }
    ASSERT_TRUE(std::holds_alternative<ApplicationsCoordinator::Error>(coordinator.state()));
    EXPECT_EQ(coordinator.errorMessage().toStdString(),
              "The folder " + platform::quotedName(bundle) + " could not be read: too many open files.");
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::apps
