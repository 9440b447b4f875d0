#pragma once

// A home and system root for the Apps screens, and a way to hold a scan or a move at a
// chosen step: the coordinator is given a pool of its own whose every worker is kept busy,
// so the next piece of work it hands to the pool waits until release(). (The window's
// renderer uses the global pool, which stays free.)
//   Notes (com.example.Notes, 64 KiB): Caches/com.example.Notes, Preferences/com.example.Notes.plist
//   Paint (com.example.Paint, feed): Application Support/Paint
//   Store (App Store, feed that is no web address)
//   Bare (no Info.plist, in ~/Applications)
//   orphans: Application Support/com.example.Gone, Caches/com.example.Old

#include <QQuickItem>
#include <QSemaphore>
#include <QThreadPool>

#include <filesystem>

#include "app/ui_driver.h"
#include "apps/app_fixtures.h"
#include "support/test_environment.h"

namespace ormelin::screens::apps::test {

using namespace ormelin::apps::test;

struct AppsScreenFixture {
    ormelin::test::TestEnvironment env;
    std::filesystem::path notes, paint, store, bare;

    AppsScreenFixture()
    {
        const auto root = env.systemRoot();
        QVariantMap notesInfo = appInfo("com.example.Notes", "Notes");
        notesInfo.insert("CFBundleShortVersionString", "2.1");
        notes = addBundle(root, {.path = "Applications/Notes.app", .info = notesInfo, .executableBytes = 64 * KiB});
        QVariantMap paintInfo = appInfo("com.example.Paint", "Paint");
        paintInfo.insert("SUFeedURL", "https://example.com/paint.xml");
        paintInfo.insert("CFBundleShortVersionString", "3.2");
        paint = addBundle(root, {.path = "Applications/Paint.app", .info = paintInfo});
        QVariantMap storeInfo = appInfo("com.example.Store", "Store");
        storeInfo.insert("SUFeedURL", "file:///etc/passwd");
        store = addBundle(root, {.path = "Applications/Store.app", .info = storeInfo, .appStoreReceipt = true});
        bare = addBundle(env.home(), {.path = "Applications/Bare.app", .info = {}});

        env.addHome({"Library/Caches/com.example.Notes/cache.db", 40 * KiB});
        env.addHome({"Library/Preferences/com.example.Notes.plist", 8 * KiB});
        env.addHome({"Library/Application Support/Paint/brushes.bin", 24 * KiB});
        env.addHome({"Library/Application Support/com.example.Gone/data.bin", 300 * KiB});
        env.addHome({"Library/Caches/com.example.Old/data.bin", 150 * KiB});
    }

    std::filesystem::path trashed(const std::filesystem::path& original) const
    {
        return env.home() / ".local/share/Trash/files" / original.filename();
    }
};

class PoolStall {
public:
    explicit PoolStall(QThreadPool& pool) : pool_(pool) {}
    ~PoolStall() { release(); }
    void hold()
    {
        const int count = pool_.maxThreadCount();
        for (int i = 0; i < count; ++i)
            pool_.start([this] { gate_.acquire(); });
        held_ += count;
    }
    void release()
    {
        gate_.release(held_);
        held_ = 0;
    }

private:
    QThreadPool& pool_;
    QSemaphore gate_;
    int held_ = 0;
};

// The text of the shown item with that name ("" when none is shown).
inline QString textOf(app::UiDriver& driver, const QString& name)
{
    auto* item = driver.find(name);
    return item ? item->property("text").toString() : QString();
}

// Whether the leftover row of that orphan shows its checkbox checked.
inline bool leftoverChecked(app::UiDriver& driver, const QString& orphan)
{
    auto* box = driver.find("leftoverRowCheck:" + orphan);
    return box && box->property("checkState").toInt() == Qt::Checked;
}

// The text once it reads as expected, or what it reads after a wait (layouts settle a frame
// later than the model).
inline QString waitForText(app::UiDriver& driver, const QString& name, const QString& expected)
{
    driver.waitUntil([&] { return textOf(driver, name) == expected; }, app::UiDriver::Timeout{5000});
    return textOf(driver, name);
}

}  // namespace ormelin::screens::apps::test
