#pragma once

// Steps the Stash and Disk Map window tests share: opening a page as a person would.

#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include "support/screen_harness.h"

namespace ormelin::screens::storage::test {

// The window shown and active, so that it takes the keys a test presses.
inline ::testing::AssertionResult activeWindow(ormelin::test::ScreenHarness& harness)
{
    if (!harness.loaded())
        return ::testing::AssertionFailure() << "the window did not load";
    harness.window()->requestActivate();
    if (!QTest::qWaitForWindowActive(harness.window()))
        return ::testing::AssertionFailure() << "the window never became active";
    return ::testing::AssertionSuccess();
}

// Opens the Disk Map and scans the fixture home from its start page.
inline ::testing::AssertionResult mapHome(ormelin::test::ScreenHarness& harness)
{
    auto& driver = harness.driver();
    harness.show("Disk Map");
    if (!driver.press("diskMapChoice:Home") || !driver.waitFor("diskMapExplorer", app::UiDriver::Timeout{20'000}))
        return ::testing::AssertionFailure() << driver.lastError().toStdString();
    return ::testing::AssertionSuccess();
}

// Opens the Stash, scans the category of that title from its start page and waits for its list.
inline ::testing::AssertionResult openStashCategory(ormelin::test::ScreenHarness& harness, const QString& title)
{
    auto& driver = harness.driver();
    harness.show("Stash");
    if (!driver.press("stashCategoryRow:" + title) || !driver.waitFor("stashRescan", app::UiDriver::Timeout{30'000})
        || !driver.waitFor("stashList"))
        return ::testing::AssertionFailure() << driver.lastError().toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace ormelin::screens::storage::test
