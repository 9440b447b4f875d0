// "Software Centre" and "Check Feed" open their address through the desktop's URL handler: a
// package's or Flatpak's page in the software centre, a web feed; never a store of another
// platform, never a feed that is not a web address.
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
    // Builds an app whose identifier and bundle identifier both come from the name, so "Paint"
    // gives "com.example.Paint", the key later passed to recordKey; hasSparkleFeed follows whether
    // a feed was given, so the two fields never disagree here.
    auto app = [](const char* name, bool store, std::optional<QString> feed) {
        InstalledApp a{.id = std::string("com.example.") + name, .bundleURL = std::string("/Applications/") + name + ".app",
                       .name = name, .bundleIdentifier = std::string("com.example.") + name, .isAppStore = store};
        a.sparkleFeedURL = feed;
        a.hasSparkleFeed = feed.has_value();
        return a;
    };
    auto calculator = app("Calculator", false, std::nullopt);
    // Calculator has no feed, only an apt-archive update channel, so whatever openUpdate opens for
    // it must come from the channel's address.
    calculator.updateChannel = ormelin::apps::UpdateChannel{.kind = ormelin::apps::UpdateChannel::Kind::aptArchive,
                                                            .origin = "deb.debian.org/debian bookworm/main",
                                                            .address = "appstream:org.gnome.Calculator"};
    coordinator.appsModel()->setApps({app("Paint", false, "https://example.com/paint.xml"),
                                      app("Shop", true, "https://example.com/shop.xml"),
                                      app("Local", false, "file:///etc/passwd"), calculator,
                                      app("Plain", false, std::nullopt)});
    // Paint, Shop and Local count through their feeds, Local even though its feed is a file URL,
    // and Calculator counts through its channel.
    ASSERT_EQ(coordinator.updates().size(), 4u);  // Plain has neither a feed nor a channel
    OpenedUrls opened;
    // Every scheme any fixture uses gets a handler, file included, so a refused address shows that
    // openUpdate declined it, not that the desktop had nowhere to send it.
    for (const char* scheme : {"https", "http", "file", "macappstore", "appstream"})
        QDesktopServices::setUrlHandler(scheme, &opened, "open");

    EXPECT_EQ(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Paint")), QUrl("https://example.com/paint.xml"));
    EXPECT_EQ(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Shop")), QUrl("https://example.com/shop.xml"));
    // The file feed yields an empty result and never reaches the recorder.
    EXPECT_FALSE(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Local")));
    EXPECT_EQ(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Calculator")),
              QUrl("appstream:org.gnome.Calculator"));
    // A key with no matching record also yields an empty result and opens nothing.
    EXPECT_FALSE(openUpdate(coordinator, ormelin::apps::recordKey("com.example.Nothing")));
    // Exactly three addresses reached the desktop, in the order they were asked for; the refused
    // and the unknown record added nothing.
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl("https://example.com/paint.xml"), QUrl("https://example.com/shop.xml"),
                                        QUrl("appstream:org.gnome.Calculator")}));

    // Handlers are registered process-wide, so they are removed before the recorder goes out of
    // scope and cannot be called by a later test.
    for (const char* scheme : {"https", "http", "file", "macappstore", "appstream"})
        QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
}  // namespace ormelin::screens::apps

#include "update_opener_test.moc"
