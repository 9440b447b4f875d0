// Names a hostile home folder gives its caches and applications reach the Deep Clean screens
// as the texts they are: the review tree, the advisor's chip for a row, and the error of a
// clean that could not move one show them literally, with nothing fetched or opened. What
// Deep Clean lists is named by the file system (a cache folder, an application bundle), so
// its hostile names are the ones a file name can carry.
#include <gtest/gtest.h>


#include "platform/property_list.h"
#include "support/hostile_text.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "ui/kit/visible_text.h"
#include "deep_clean_screen_steps.h"

namespace ormelin::screens::cleanup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace test;
using ormelin::test::HostileNames;
using ormelin::test::MiB;
using ormelin::test::ScreenHarness;
using ormelin::test::showsLiterally;
using ormelin::test::TestEnvironment;
using ormelin::test::textsRenderingMarkup;

// An installed application whose bundle is named `name` and whose cache is in the home's
// caches folder: the review lists the cache under the application's name.
void addApplicationCache(TestEnvironment& env, int number, const QString& name, std::int64_t bytes)
{
    const QString identifier = QStringLiteral("com.example.hostile%1").arg(number);
    const auto bundle = env.addSystem({"Applications/" + name.toStdString() + ".app/Contents/MacOS",
                                       ormelin::test::Folder{}})
                            .parent_path()
                            .parent_path();
    platform::writePropertyList(bundle / "Contents/Info.plist", QVariantMap{{"CFBundleIdentifier", identifier}});
    env.addHome({"Library/Caches/" + identifier.toStdString() + "/data.bin", bytes});
}

QQuickItem* findByType(QQuickItem* root, const char* type)
{
    if (!root)
        return nullptr;
    if (QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(type)))
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findByType(child, type))
            return found;
    return nullptr;
}

// Whether the tree shows `name` literally in one of its rows, scrolling it row by row.
bool treeShowsLiterally(UiDriver& ui, const QString& name)
{
    auto* tree = ui.find("junkTree");
    if (!tree)
        return false;
    const int count = tree->property("count").toInt();
    for (int row = 0; row < count; ++row) {
        QMetaObject::invokeMethod(tree, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 2 /* Contain */));
        if (!ui.waitSettled())
            return false;
        if (showsLiterally(ui.window()->contentItem(), name))
            return true;
    }
    return false;
}

class DeepCleanHostileNames : public test::DeepCleanWindowTest {
protected:
    HostileNames hostile;
};

TEST_F(DeepCleanHostileNames, ShowLiterallyInTheTreeTheAdvisorAndAFailedCleanAndTouchNothing)
{
    // Caches named like the hostile names, and applications named like them that own a cache.
    QStringList names = hostile.fileNames();
    for (const QString& text : hostile.texts())
        if (!text.contains(u'/') && !names.contains(text))
            names << text;
    std::int64_t size = 1 * MiB;
    for (int i = 0; i < names.size(); ++i) {
        env.addHome({"Library/Caches/" + names[i].toStdString() + "/data.bin", size += MiB});
        addApplicationCache(env, i, names[i], size += MiB);
    }
    // The cache with the reversing name is the largest, so a failed clean names it first.
    env.addHome({"Library/Caches/\u202Egpj.exe/more.bin", size += 16 * MiB});
    const QStringList everyName = names + hostile.texts();

    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    harness.show("Deep Clean");
    ASSERT_TRUE(ui.press("heroButton:Scan")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();
    ASSERT_EQ(cacheItems(*coordinator).size(), std::size_t(2 * names.size()));

    // The review tree, every cache row shown.
    ASSERT_TRUE(ui.press("reviewButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.press("junkRow:User Cache Files")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] { return ui.find("junkTree")->property("count").toInt() > 2 * names.size(); }));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(treeShowsLiterally(ui, name));
    }
    QQuickItem* window = harness.window()->contentItem();
    EXPECT_TRUE(textsRenderingMarkup(window, everyName).isEmpty()) << textsRenderingMarkup(window, everyName).join('\n').toStdString();

    // "Ask AI" on a row: the advisor's chip for it names the cache as the text it is.
    const QString bold = names.front();
    QMetaObject::invokeMethod(ui.find("junkTree"), "positionViewAtBeginning");
    ASSERT_TRUE(ui.press("junkAsk:" + ui::visibleText(bold))) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] { return showsLiterally(findByType(window, "AgentChatPanel"), bold); }))
        << "the advisor's chip for the row";
    EXPECT_TRUE(textsRenderingMarkup(window, everyName).isEmpty())
        << textsRenderingMarkup(window, everyName).join('\n').toStdString();
    harness.root().agent()->setPresented(false);
    ASSERT_TRUE(ui.waitUntil([&] { return !findByType(window, "AgentChatPanel")->isVisible(); }));

    // No Trash can be made (a file stands where it belongs), so nothing can be moved: the
    // notice of what stayed names the caches literally, each with its reason.
    const auto items = cacheItems(*coordinator);
    const auto hidden = std::find_if(items.begin(), items.end(),
                                     [](const auto& node) { return node.url.filename() == "\u202Egpj.exe"; });
    ASSERT_NE(hidden, items.end());
    coordinator->setCleanedPause(100ms);
    env.addHome({".local/share/Trash", ormelin::test::Text{"not a folder"}});
    ASSERT_TRUE(ui.press("cleanUpButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] {
        return !coordinator->leftSinceScan().empty() && coordinator->state().is<CleanupState::Ready>();
    }, slow));
    ASSERT_TRUE(ui.press("startOverButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("cleanupLeftItems")) << ui.lastError().toStdString();
    EXPECT_TRUE(showsLiterally(ui.find("cleanupLeftItems"), QStringLiteral("\u202Egpj.exe")));
    EXPECT_TRUE(textsRenderingMarkup(window, everyName).isEmpty());

    ui.spin(UiDriver::Timeout{200});  // nothing is to happen: time for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0);
    EXPECT_FALSE(hostile.fifoOpened());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::cleanup
