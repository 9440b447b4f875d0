// The Apps screens at the window's smallest size: the hero cards' large symbols stay clear
// of their words, and every filter chip shows its whole count whatever the select-filter
// button reads.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QThreadPool>

#include "apps_screen_fixture.h"
#include "support/screen_harness.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::app::UiDriver;
using ormelin::test::ScreenHarness;
using test::textOf;

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where the words of a text item are drawn, in the scene.
QRectF wordsRect(const QQuickItem* text)
{
    const qreal width = std::min<qreal>(text->property("contentWidth").toReal(), text->width());
    const qreal height = text->property("contentHeight").toReal();
    return text->mapRectToScene(QRectF(0, 0, width, height));
}

void collectChips(QQuickItem* item, QList<QQuickItem*>& chips)
{
    if (!item->isVisible())
        return;
    if (item->objectName().startsWith("appsFilterChip:"))
        chips << item;
    for (QQuickItem* child : item->childItems())
        collectChips(child, chips);
}

// Each chip lies wholly inside the bar and the window, and clear of the buttons beside it.
void expectEveryChipWhole(UiDriver& driver, QQuickWindow* window, const char* state)
{
    SCOPED_TRACE(state);
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    QList<QQuickItem*> chips;
    collectChips(driver.find("appsFilterBar"), chips);
    ASSERT_GE(chips.size(), 5);
    const QRectF bar = sceneRect(driver.find("appsFilterBar"));
    const QRectF shown(0, 0, window->width(), window->height());
    for (const char* button : {"appsSortMenu", "appsSelectFilterButton"}) {
        const QRectF other = sceneRect(driver.find(button));
        EXPECT_TRUE(shown.contains(other)) << button;
        for (QQuickItem* chip : chips)
            EXPECT_FALSE(sceneRect(chip).intersects(other)) << chip->objectName().toStdString() << " under " << button;
    }
    for (QQuickItem* chip : chips) {
        const QRectF rect = sceneRect(chip);
        EXPECT_TRUE(bar.contains(rect)) << chip->objectName().toStdString();
        EXPECT_TRUE(shown.contains(rect)) << chip->objectName().toStdString();
        EXPECT_GE(chip->width(), chip->implicitWidth() - 0.5) << chip->objectName().toStdString() << " is squeezed";
    }
}

TEST(AppsLayout, AtTheSmallestWindowTheHeroWordsAndTheFilterCountsStayClear)
{
    test::AppsScreenFixture f;
    ScreenHarness harness(f.env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.window()->resize(980, 640);
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    harness.show("Apps");
    ASSERT_TRUE(driver.waitFor("appsOverview"));

    // The large symbol of each hero card lies beside its title and subtitle, never under them,
    // before a scan and after it (when the words are longer).
    auto expectSymbolsClear = [&](const char* state) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        for (const char* card : {"appsHeroPrimary", "appsHeroReview"}) {
            auto* symbol = driver.find(QString(card) + "Symbol");
            ASSERT_TRUE(symbol) << card;
            const QRectF drawn = sceneRect(symbol);
            for (const char* part : {"Title", "Subtitle"}) {
                auto* text = driver.find(QString(card) + part);
                ASSERT_TRUE(text) << card << part;
                EXPECT_FALSE(wordsRect(text).intersects(drawn)) << card << part;
            }
        }
    };
    expectSymbolsClear("before a scan");
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill"));
    ASSERT_TRUE(driver.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    expectSymbolsClear("after a scan");

    // The filter bar, with "Select filter" and with the wider "Deselect filter".
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill"));  // "See All"
    ASSERT_TRUE(driver.waitFor("appsFilterBar"));
    expectEveryChipWhole(driver, harness.window(), "select filter");
    ASSERT_TRUE(driver.press("appsSelectFilterButton"));
    ASSERT_EQ(test::waitForText(driver, "appsSelectFilterButton", "Deselect filter"), "Deselect filter");
    expectEveryChipWhole(driver, harness.window(), "deselect filter");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::apps
