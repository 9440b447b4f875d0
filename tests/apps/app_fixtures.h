#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/installed_app.h"
#include "platform/property_list.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

namespace ormelin::apps::test {

using ormelin::test::Allocated;
using ormelin::test::FixtureEntry;
using ormelin::test::Folder;
using ormelin::test::KiB;
using ormelin::test::Symlink;
using ormelin::test::Text;
using ormelin::test::permissionsEnforced;

// One application bundle written below a folder: an executable of executableBytes in
// Contents/MacOS and an Info.plist (XML or binary) unless info is empty.
struct FixtureBundle {
    std::string path;  // relative to the root given to addBundle, e.g. "Applications/Notes.app"
    QVariantMap info;
    bool binaryInfo = false;
    bool appStoreReceipt = false;
    std::int64_t executableBytes = 16 * KiB;
};

inline std::filesystem::path addBundle(const std::filesystem::path& root, const FixtureBundle& bundleFixture)
{
    const auto bundle = root / bundleFixture.path;
    const auto executable = bundle.stem().string();
    ormelin::test::writeFixtureEntry(root, {bundleFixture.path + "/Contents/MacOS/" + executable, bundleFixture.executableBytes});
    if (!bundleFixture.info.isEmpty())
        platform::writePropertyList(bundle / "Contents/Info.plist", bundleFixture.info, bundleFixture.binaryInfo);
    if (bundleFixture.appStoreReceipt)
        ormelin::test::writeFixtureEntry(root, {bundleFixture.path + "/Contents/_MASReceipt/receipt", 4 * KiB});
    return bundle;
}

inline QVariantMap appInfo(const QString& identifier, const QString& name = {})
{
    QVariantMap info{{"CFBundleIdentifier", identifier}};
    if (!name.isEmpty())
        info.insert("CFBundleName", name);
    return info;
}

// The record of the application with that name in a scan's result, or nullptr.
inline const InstalledApp* findApp(const std::vector<InstalledApp>& apps, const QString& name)
{
    auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.name == name; });
    return it == apps.end() ? nullptr : &*it;
}

// The names of a scan's result, in its order.
inline QStringList appNames(const std::vector<InstalledApp>& apps)
{
    QStringList out;
    for (const auto& a : apps)
        out << a.name;
    return out;
}

// A process of the current user running the bundle's executable, as the fixture /proc
// shows it: <proc>/<pid>/exe links to <bundle>/Contents/MacOS/<name>.
inline void addRunningProcess(ormelin::test::TestEnvironment& env, pid_t pid, const std::filesystem::path& bundle)
{
    env.addProc({std::to_string(pid) + "/exe",
                 Symlink{(bundle / "Contents/MacOS" / bundle.stem()).string()}});
}

// A process standing in for a running application: the real child receives the signals,
// the fixture /proc shows it running the bundle's executable. With quitsOnRequest it
// takes its /proc entry away and exits on SIGTERM; otherwise it ignores SIGTERM.
class FakeApplication {
public:
    FakeApplication(ormelin::test::TestEnvironment& env, const std::filesystem::path& bundle, bool quitsOnRequest)
    {
        const QString script = quitsOnRequest
            ? "trap 'mv \"$1/$$\" \"$1/$$.gone\"; kill $! 2>/dev/null; exit 0' TERM; echo ready; sleep 30 & wait"
            : "trap '' TERM; echo ready; exec sleep 30";
        process_.start("/bin/sh", {"-c", script, "fake", QString::fromStdString(env.procRoot().string())});
        if (!process_.waitForStarted(5000))
            return;
        addRunningProcess(env, pid_t(process_.processId()), bundle);
        ready_ = process_.waitForReadyRead(5000);
    }
    ~FakeApplication()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    bool alive() { return process_.state() == QProcess::Running && !process_.waitForFinished(0); }

private:
    QProcess process_;
    bool ready_ = false;
};

}  // namespace ormelin::apps::test
