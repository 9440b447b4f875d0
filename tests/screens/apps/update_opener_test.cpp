// "App Store" and "Check Feed" open their address through the desktop's URL handler, and a
// feed that is not a web address is never opened.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>

#include "apps/applications_coordinator.h"
#include "apps/record_key.h"
#include "screens/apps/update_opener.h"
#include "support/test_environment.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::apps::InstalledApp;

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(UpdateOpener, OpensTheChosenAddressThroughTheDesktopAndNothingElse)
{
    ormelin::test::TestEnvironment env;
    ApplicationsCoordinator coordinator(env.environment());
    auto app = [](const char* name, bool store, std::optional<QString> feed) {
        InstalledApp a{.id = std::string("com.example.") + name, .bundleURL = std::string("/Applications/") + name + ".app",
                       .name = name, .bundleIdentifier = std::string("com.example.") + name, .isAppStore = store};
        a.sparkleFeedURL = feed;
        a.hasSparkleFeed = feed.has_value();
        return a;
    };
    coordinator.appsModel()->setApps({app("Paint", false, "https://example.com/paint.xml"),
                                      app("Shop", true, "https://example.com/shop.xml"),
                                      app("Local", false, "file:///etc/passwd")});
    OpenedUrls opened;
    for (const char* scheme : {"https", "http", "file", "macappstore"})
        QDesktopServices::setUrlHandler(scheme, &opened, "open");

    EXPECT_EQ(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Paint")), QUrl("https://example.com/paint.xml"));
    EXPECT_TRUE(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Shop")));
    EXPECT_FALSE(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Local")));
    EXPECT_FALSE(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Nothing")));
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl("https://example.com/paint.xml"));
    EXPECT_EQ(opened.urls[1].scheme(), "macappstore");
    EXPECT_EQ(opened.urls[1].query(), "bundleId=com.example.Shop");

    for (const char* scheme : {"https", "http", "file", "macappstore"})
        QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace ormelin::screens::apps

#include "update_opener_test.moc"
