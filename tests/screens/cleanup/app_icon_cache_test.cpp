// Application icons of the review rows: found by bundle identifier in the application
// folders, read from the file the bundle names, looked up once off the GUI thread.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest/QTest>

#include "deep_clean_fixtures.h"
#include "screens/cleanup/app_icon_cache.h"
#include "support/compressed_picture.h"
#include "support/test_environment.h"
#include "ui/kit/icon_bytes.h"

namespace ormelin::screens::cleanup {
namespace {

class AppIconCacheTest : public ::testing::Test {
protected:
    std::filesystem::path addApp(const std::string& name, const QString& identifier, const QVariant& iconFile)
    {
        return test::addApplication(env, name, identifier, iconFile);
    }
    // Lookups run on the global pool, so TearDown waits for them before env, which they read, is
    // destroyed.
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    ormelin::test::TestEnvironment env;
};

TEST_F(AppIconCacheTest, IconFileIsTheOneTheBundleNames)
{
    struct Case {
        const char* name;
        QVariant entry;
        const char* file;
    };
    // A name with an extension is kept, one without gets ".icns", a missing or non-text entry
    // falls back to AppIcon.icns, and a path keeps only its last component, so the file stays in
    // Contents/Resources.
    const Case cases[] = {
        {"named with extension", QString("Tool.png"), "Tool.png"},
        {"named without extension", QString("Tool"), "Tool.icns"},
        {"not named", QVariant(), "AppIcon.icns"},
        {"not a text", QVariant(qint64(3)), "AppIcon.icns"},
        {"a path is cut to its name", QString("../../elsewhere/Icon.png"), "Icon.png"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one identifier, so each gets its own bundle (App0, App1, …) to keep
        // one case from overwriting another's.
        const auto bundle = addApp("App" + std::to_string(n++), "com.example.app", c.entry);
        EXPECT_EQ(AppIconCache::iconFile(bundle), bundle / "Contents/Resources" / c.file);
    }
}

TEST_F(AppIconCacheTest, LooksUpTheInstalledApplicationsIconAndNothingOtherwise)
{
    ASSERT_TRUE(test::writePngIcon(addApp("Tool", "com.example.tool", QString("Tool.png")) / "Contents/Resources/Tool.png"));
    const auto junk = addApp("Broken", "com.example.broken", QVariant());
    // Broken's fallback AppIcon.icns exists but holds 4096 bytes that are no image, so its lookup
    // fails at reading, not at finding the file.
    env.addSystem({"Applications/Broken.app/Contents/Resources/AppIcon.icns", 4096});  // not an image

    auto icon = AppIconCache::lookUp(env.environment(), "com.example.tool", 48);
    ASSERT_TRUE(icon);
    // The icon comes back scaled to the requested 48 pixels.
    EXPECT_EQ(icon->size(), QSize(48, 48));
    EXPECT_FALSE(AppIconCache::lookUp(env.environment(), "com.example.broken", 48));
    EXPECT_FALSE(AppIconCache::lookUp(env.environment(), "com.example.notinstalled", 48));
    // An empty identifier finds nothing either.
    EXPECT_FALSE(AppIconCache::lookUp(env.environment(), "", 48));
    (void)junk;
}

// A compressed drawing inflates no further than a plain icon file may be.
TEST_F(AppIconCacheTest, ACompressedIconInflatesNoFurtherThanAnIconMayBe)
{
    // Writes raw bytes as a fixture entry in the file's folder, under the file's own name.
    const auto write = [](const std::filesystem::path& file, const QByteArray& bytes) {
        ormelin::test::writeFixtureEntry(file.parent_path(),
                                         {file.filename().string(), ormelin::test::Text{bytes.toStdString()}});
    };
    write(addApp("Small", "com.example.small", QString("Icon.svgz")) / "Contents/Resources/Icon.svgz",
          ormelin::test::gzipped(ormelin::test::svgSquare("red", 64)));
    write(addApp("Bomb", "com.example.bomb", QString("Icon.svgz")) / "Contents/Resources/Icon.svgz",
          ormelin::test::gzipped(ormelin::test::svgSquare("red", 64, ui::maxIconBytes + 1)));

    const auto icon = AppIconCache::lookUp(env.environment(), "com.example.small", 48);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(48, 48));
    // The centre pixel of the 48 × 48 result is red, so the inflated drawing was rendered, not
    // just accepted.
    EXPECT_EQ(QColor(icon->pixel(24, 24)), QColor(Qt::red));
    EXPECT_FALSE(AppIconCache::lookUp(env.environment(), "com.example.bomb", 48));
}

TEST_F(AppIconCacheTest, EachIdentifierIsLookedUpOnceAndAnsweredLater)
{
    ASSERT_TRUE(test::writePngIcon(addApp("Tool", "com.example.tool", QString("Tool.png")) / "Contents/Resources/Tool.png"));
    AppIconCache cache(env.environment());
    QSignalSpy resolved(&cache, &AppIconCache::iconResolved);

    EXPECT_TRUE(cache.icon("com.example.tool").isNull());  // not yet: the lookup runs elsewhere
    EXPECT_TRUE(cache.icon("com.example.tool").isNull());
    EXPECT_TRUE(cache.icon("com.example.none").isNull());
    EXPECT_TRUE(cache.icon("").isNull());
    // Four calls bring two signals, one for "com.example.tool" and one for "com.example.none": the
    // repeated call starts no second lookup, and the empty identifier starts none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resolved.count() == 2; }, 10'000));
    QTest::qWait(50);  // nothing more is to come: time for a third answer, were one on its way
    EXPECT_EQ(resolved.count(), 2);  // one lookup per identifier
    EXPECT_TRUE(cache.isResolved("com.example.tool"));
    EXPECT_FALSE(cache.icon("com.example.tool").isNull());
    // A failed lookup is remembered as resolved, so it is not started again and keeps answering
    // with a null icon.
    EXPECT_TRUE(cache.isResolved("com.example.none"));
    EXPECT_TRUE(cache.icon("com.example.none").isNull());
    // Answering from the cache emits nothing more.
    EXPECT_EQ(resolved.count(), 2);
}

}  // namespace
}  // namespace ormelin::screens::cleanup
