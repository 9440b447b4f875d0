// Every state of every screen at the window's smallest size: nothing shown reaches past the
// window, past an item that clips it or past its popup, no text is cut short (only a name
// kept to one line may be shortened, in its middle) and no two texts are drawn over each
// other. The states are the ones the screenshot lists name (scripts/screenshots.d), walked
// with the same steps in a fresh demo tree (and again in one with the long names of a
// lived-in home), and every module as it first opens in an empty home. ctest runs these
// cases twice: as they are, and again at a scale factor of 2 (QT_SCALE_FACTOR=2, the "@2x"
// entries), where fonts, pictures and painted items are drawn at twice the pixels.
#include <gtest/gtest.h>

#include "support/layout_walk.h"
#include "support/screen_harness.h"
#include "support/window_states.h"

#include <QQuickWindow>

namespace ormelin::app {
namespace {

using ormelin::test::ScreenHarness;
using ormelin::test::WindowState;

class WindowLayout : public ormelin::test::WindowStateTest {};

TEST_P(WindowLayout, NothingSpillsAndNoTextsOverlapAtTheSmallestSize)
{
    const WindowState& state = GetParam();
    ScreenHarness harness(ormelin::test::windowStateEnvironment(state, env));
    ASSERT_TRUE(harness.loaded());
    QQuickWindow* window = harness.window();
    window->resize(window->minimumWidth(), window->minimumHeight());
    ASSERT_TRUE(ormelin::test::enterWindowState(harness, state));
    ASSERT_EQ(window->size(), QSize(980, 640));
    harness.grab(QStringLiteral("layout-") + QString::fromStdString(ormelin::test::windowStateCaseName({state, 0})) +
                 (window->devicePixelRatio() > 1 ? QStringLiteral("@2x") : QString()));

    const QStringList outside = ormelin::test::itemsOutOfBounds(window);
    EXPECT_TRUE(outside.isEmpty()) << "shown past an edge:\n  " << outside.join(QStringLiteral("\n  ")).toStdString();
    // Cut at their ends when longer, on purpose: a Quick Boost finding's one-line
    // explanation, an application card's name (two lines) and version (one line).
    const QStringList shortened = ormelin::test::shortenedTexts(
        window, {QStringLiteral("findingDetail:"), QStringLiteral("appCardName:"), QStringLiteral("appCardVersion:")});
    EXPECT_TRUE(shortened.isEmpty()) << "cut short:\n  " << shortened.join(QStringLiteral("\n  ")).toStdString();
    const QStringList overlapping = ormelin::test::overlappingTexts(window);
    EXPECT_TRUE(overlapping.isEmpty()) << "texts drawn over each other:\n  "
                                       << overlapping.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryState, WindowLayout, ::testing::ValuesIn(ormelin::test::windowStates()),
                         ormelin::test::windowStateCaseName);
// The same states with names as long as people give them.
INSTANTIATE_TEST_SUITE_P(LivedIn, WindowLayout, ::testing::ValuesIn(ormelin::test::livedInWindowStates()),
                         ormelin::test::windowStateCaseName);

}  // namespace
}  // namespace ormelin::app
