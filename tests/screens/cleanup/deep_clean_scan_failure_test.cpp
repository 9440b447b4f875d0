// A Deep Clean scan whose walk cannot read a folder it must enter (the process out of
// descriptors) as the screens show it: an error that says which folder and why, never
// results short of what is there.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <vector>

#include "cleanup/engine/cleanup_coordinator.h"
#include "cleanup/engine/log_scanner.h"
#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scanner_registry.h"
#include "platform/visible_text.h"
#include "screens/cleanup/cleanup_overview_model.h"
#include "screens/cleanup/cleanup_review_model.h"
#include "support/descriptor_limit.h"
#include "support/test_environment.h"

namespace ormelin::screens::cleanup {
namespace {

using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupCoordinator;
using ormelin::cleanup::CleanupState;
using ormelin::cleanup::JunkScanner;
using ormelin::cleanup::LogScanner;
using ormelin::cleanup::ScanEngine;
using ormelin::cleanup::ScannerRegistry;
using ormelin::test::Text;

TEST(DeepCleanScanFailure, AWalkOutOfDescriptorsEndsTheScanInAnErrorThatSaysWhy)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    ormelin::test::TestEnvironment env;
    // Logs a dozen folders deep: the walk needs more descriptors than it is left.
    std::string folder = ".local/state/editor";
    for (int level = 0; level < 12; ++level) {
        env.addHome({folder + "/session.log", Text{"started"}});
        folder += "/d";
    }
    const auto environment = env.environment();
    auto engine = std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(std::vector<std::shared_ptr<JunkScanner>>{
        std::make_shared<LogScanner>(CleanupCategory::userLogs, environment, nullptr)}));
    CleanupCoordinator coordinator(engine, environment);
    CleanupOverviewModel overview;
    CleanupReviewModel review{environment};
    overview.setCoordinator(&coordinator);
    review.setCoordinator(&coordinator);
    {
        ormelin::test::DescriptorLimit limit(2);
        ASSERT_TRUE(limit.lowered());
        coordinator.startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isScanRunning(); }, 10'000));
    }
    ASSERT_TRUE(coordinator.state().is<CleanupState::Error>());
    const auto expected = "The folder " + platform::quotedName(environment.stateHome) + " could not be read: too many open files.";
    EXPECT_EQ(review.errorMessage().toStdString(), expected);
    EXPECT_EQ(review.detail(), ReviewDetail::error);
    EXPECT_EQ(overview.primaryButton(), "Scan again");
    overview.setCoordinator(nullptr);
    review.setCoordinator(nullptr);
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::cleanup
