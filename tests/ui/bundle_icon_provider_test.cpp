// Application icons from their bundles: the file Info.plist names, in any format Qt reads,
// cached; the generic tile for a bundle without a readable icon.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <atomic>

#include "platform/property_list.h"
#include "support/compressed_picture.h"
#include "support/fixture_tree.h"
#include "ui/kit/bundle_icon_provider.h"
#include "ui/kit/icon_bytes.h"

namespace ormelin::ui {
namespace {

namespace fs = std::filesystem;
using ormelin::test::FixtureTree;
using ormelin::test::Text;

QImage redSquare(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

fs::path makeBundle(FixtureTree& tree, const std::string& name, const QVariantMap& info)
{
    const auto bundle = tree.root() / (name + ".app");
    fs::create_directories(bundle / "Contents/Resources");
    if (!info.isEmpty())
        platform::writePropertyList(bundle / "Contents/Info.plist", info);
    return bundle;
}

TEST(BundleIconProvider, SourcesKeepThePathsBytesAndRefuseAnythingElse)
{
    const fs::path odd = std::string("/Applications/Caf\xE9 \xFF.app");
    const QString source = bundleIconSource(odd);
    ASSERT_TRUE(source.startsWith("image://bundleicon/"));
    const QString id = source.mid(QString("image://bundleicon/").size());
    EXPECT_EQ(bundleFromIconID(id), odd);
    for (const char* bad : {"", "zz", "2f6574632f706173737764", /* /etc/passwd */ "6170702e617070" /* app.app */})
        EXPECT_FALSE(bundleFromIconID(bad)) << bad;
}

TEST(BundleIconProvider, ReadsTheNamedIconFileInAnyFormat)
{
    FixtureTree tree;
    struct Case {
        const char* name;
        QVariantMap info;
        const char* file;   // written into Contents/Resources
        const char* format;
        bool found;
    };
    const Case cases[] = {
        {"Png", {{"CFBundleIconFile", "Icon.png"}}, "Icon.png", "png", true},
        {"Icns", {{"CFBundleIconFile", "AppIcon"}}, "AppIcon.icns", "icns", true},  // ".icns" added
        {"Standard", {}, "AppIcon.icns", "icns", true},
        {"Garbage", {{"CFBundleIconFile", "Icon.icns"}}, "Icon.icns", nullptr, false},
        {"Escapes", {{"CFBundleIconFile", "../../../secret.png"}}, "Icon.png", "png", false},
        {"Missing", {{"CFBundleIconFile", "None.png"}}, "Other.png", "png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bundle = makeBundle(tree, c.name, c.info);
        const auto file = bundle / "Contents/Resources" / c.file;
        if (c.format)
            ASSERT_TRUE(redSquare(64).save(QString::fromStdString(file.string()), c.format));
        else
            tree.add({(fs::path(std::string(c.name) + ".app") / "Contents/Resources" / c.file).string(), Text{"not a picture"}});
        const QImage icon = BundleIconProvider::loadIcon(bundle, 32);
        EXPECT_EQ(!icon.isNull(), c.found);
        if (!icon.isNull()) {
            EXPECT_EQ(icon.size(), QSize(32, 32));
            EXPECT_EQ(QColor(icon.pixel(16, 16)), QColor(Qt::red));
        }
    }
}

TEST(BundleIconProvider, APictureFileNamedDirectlyIsReadAsItIs)
{
    FixtureTree tree;
    const auto picture = tree.root() / "org.example.Notes.png";
    ASSERT_TRUE(redSquare(64).save(QString::fromStdString(picture.string()), "png"));
    const auto id = bundleIconSource(picture).mid(QString("image://bundleicon/").size());
    ASSERT_EQ(bundleFromIconID(id), picture);
    const QImage icon = BundleIconProvider::loadIcon(picture, 32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(icon.pixel(16, 16)), QColor(Qt::red));
    // Only picture files: no other file is read as an icon.
    const auto text = tree.add({"notes.txt", Text{"not a picture"}});
    EXPECT_FALSE(bundleFromIconID(bundleIconSource(text).mid(19)));
}

fs::path writeFile(FixtureTree& tree, const std::string& name, const QByteArray& bytes)
{
    return tree.add({name, Text{bytes.toStdString()}});
}

// A compressed drawing (".svgz", as desktop entries and Flatpaks name them) is inflated
// before the image reader sees it, and only as far as a plain icon file may go: one that
// would inflate further is refused however small the file, as are one compressed twice and a
// damaged one. Left to the image reader, a few kilobytes would inflate to gigabytes.
TEST(BundleIconProvider, ACompressedDrawingInflatesNoFurtherThanAnIconMayBe)
{
    FixtureTree tree;
    const QByteArray small = test::gzipped(test::svgSquare("red", 64));
    const QByteArray tooLarge = test::gzipped(test::svgSquare("red", 64, maxIconBytes + 1));
    EXPECT_LT(tooLarge.size(), 64 * 1024) << "a small file";
    struct Case {
        const char* file;
        QByteArray bytes;
        bool read;
    };
    const Case cases[] = {
        {"small.svgz", small, true},
        {"largest.svgz", test::gzipped(test::svgSquare("red", 64, maxIconBytes)), true},
        {"too-large.svgz", tooLarge, false},
        {"twice.svgz", test::gzipped(small), false},
        {"damaged.svgz", small.left(small.size() / 2), false},
        {"compressed-under-another-name.svg", small, true},
        {"plain.svg", test::svgSquare("red", 64), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = writeFile(tree, c.file, c.bytes);
        const QImage icon = BundleIconProvider::loadIcon(file, 32);
        ASSERT_EQ(!icon.isNull(), c.read);
        if (c.read)
            EXPECT_EQ(QColor(icon.pixel(16, 16)), QColor(Qt::red));
    }
}

// As the window closes, the icon being read ends early and no other is read: closing does
// not wait for icon files.
TEST(BundleIconProvider, AStoppedProviderReadsNoMoreIcons)
{
    FixtureTree tree;
    const auto picture = writeFile(tree, "org.example.Notes.svgz", test::gzipped(test::svgSquare("red", 64)));
    std::atomic<bool> stop = true;
    EXPECT_TRUE(BundleIconProvider::loadIcon(picture, 32, &stop).isNull());

    BundleIconProvider provider;
    const QString id = bundleIconSource(picture).mid(QString("image://bundleicon/").size());
    QSize size;
    EXPECT_EQ(QColor(provider.requestImage(id, &size, QSize(40, 40)).pixel(20, 20)), QColor(Qt::red));
    provider.stop();
    EXPECT_EQ(provider.requestImage(id, &size, QSize(48, 48)), BundleIconProvider::fallbackIcon(48));
    EXPECT_EQ(provider.loads(), 1);
}

TEST(BundleIconProvider, FallsBackToTheGenericTileAndCaches)
{
    FixtureTree tree;
    const auto bundle = makeBundle(tree, "Notes", {{"CFBundleIconFile", "Icon.png"}});
    ASSERT_TRUE(redSquare(64).save(QString::fromStdString((bundle / "Contents/Resources/Icon.png").string())));
    BundleIconProvider provider;
    const QString id = bundleIconSource(bundle).mid(QString("image://bundleicon/").size());
    QSize size;
    const QImage first = provider.requestImage(id, &size, QSize(40, 40));
    EXPECT_EQ(size, QSize(40, 40));
    EXPECT_EQ(QColor(first.pixel(20, 20)), QColor(Qt::red));
    // A cached icon is not read again.
    fs::rename(bundle / "Contents/Resources/Icon.png", bundle / "Contents/Resources/Moved.png");
    EXPECT_EQ(provider.requestImage(id, &size, QSize(40, 40)), first);
    EXPECT_EQ(provider.loads(), 1);

    const QImage generic = provider.requestImage("not-an-id", &size, QSize(40, 40));
    EXPECT_EQ(size, QSize(40, 40));
    EXPECT_NE(QColor(generic.pixel(20, 3)), QColor(Qt::red));
    EXPECT_EQ(generic, BundleIconProvider::fallbackIcon(40));
    const QImage noIcon = provider.requestImage(bundleIconSource(tree.root() / "Gone.app").mid(19), &size, {});
    EXPECT_EQ(size, QSize(BundleIconProvider::defaultSide, BundleIconProvider::defaultSide));
}

}  // namespace
}  // namespace ormelin::ui
