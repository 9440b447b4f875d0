#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/main_app_login_item.h"
#include "platform/platform_error.h"
#include "support/test_environment.h"

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

using test::TestEnvironment;
using test::Text;

TEST(MainAppLoginItem, RegisterWritesAnAutostartEntryAndUnregisterHidesIt)
{
    TestEnvironment env;
    MainAppLoginItem item(env.environment(), "com.drune.ormelin");
    EXPECT_EQ(item.entryPath(), env.home() / ".config/autostart/com.drune.ormelin.desktop");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::notRegistered);

    item.registerItem("/opt/Ormelin/ormelin", "Ormelin");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
    auto text = readFile(item.entryPath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Exec=\"/opt/Ormelin/ormelin\"\n"), std::string::npos) << *text;

    item.unregisterItem();
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::notRegistered);
    EXPECT_TRUE(platform::exists(item.entryPath())) << "switched off by Hidden=true, not deleted";

    item.registerItem("/opt/Ormelin/ormelin", "Ormelin");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
}

TEST(MainAppLoginItem, UnregisterKeepsTheRestOfAUserEditedEntry)
{
    TestEnvironment env;
    auto path = env.addHome({".config/autostart/com.drune.ormelin.desktop",
                             Text{"[Desktop Entry]\nName=Ormelin\nHidden=false\nExec=ormelin\n[Desktop Action x]\nHidden=false\n"}});
    MainAppLoginItem item(env.environment());
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
    item.unregisterItem();
    EXPECT_EQ(readFile(path), "[Desktop Entry]\nName=Ormelin\nHidden=true\nExec=ormelin\n[Desktop Action x]\nHidden=false\n");

    MainAppLoginItem missing(env.environment(), "com.other");
    EXPECT_NO_THROW(missing.unregisterItem());
    EXPECT_FALSE(platform::exists(missing.entryPath()));
}

TEST(MainAppLoginItem, HiddenIsReadFromTheMainGroupOnly)
{
    EXPECT_TRUE(MainAppLoginItem::isHiddenEntry("[Desktop Entry]\nHidden = true\n"));
    EXPECT_FALSE(MainAppLoginItem::isHiddenEntry("[Desktop Entry]\nHidden=True\n"));
    EXPECT_FALSE(MainAppLoginItem::isHiddenEntry("[Other]\nHidden=true\n"));
    EXPECT_FALSE(MainAppLoginItem::isHiddenEntry(""));
}

TEST(MainAppLoginItem, ExecValueQuotesAndEscapesThePath)
{
    struct Case {
        std::string path;
        std::string exec;
    };
    const Case cases[] = {
        {"/opt/a b/ormelin", "\"/opt/a b/ormelin\""},
        {"/opt/$HOME`x`/o\"q", "\"/opt/\\\\$HOME\\\\`x\\\\`/o\\\\\"q\""},
        {"/opt/100%/o", "\"/opt/100%%/o\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainAppLoginItem::execValue(c.path), c.exec) << c.path;

    for (std::string bad : {std::string("/opt/a\nHidden=true"), std::string("/opt/\xff\xfe"), std::string()})
        EXPECT_THROW(MainAppLoginItem::execValue(bad), PlatformError);
}

TEST(MainAppLoginItem, AnUnwritableFolderIsAClearError)
{
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    env.addHome({".config/autostart", test::Folder{}});
    ::chmod((env.home() / ".config/autostart").c_str(), 0555);
    MainAppLoginItem item(env.environment());
    try {
        item.registerItem("/opt/ormelin", "Ormelin");
        FAIL() << "expected an error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.domain(), "MainAppLoginItem");
        EXPECT_EQ(e.code(), EACCES);
        EXPECT_STRNE(e.what(), "");
    }
    ::chmod((env.home() / ".config/autostart").c_str(), 0755);
}

}  // namespace
}  // namespace ormelin::platform
