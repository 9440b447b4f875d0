// Closing the window destroys the root view model, and the application then waits for the
// thread pool before it exits. Scans that run at that moment must end at once.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtTest/QTest>

#include <fcntl.h>
#include <unistd.h>

#include "support/root_fixture.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

using ormelin::test::TestEnvironment;

// Folders of small files under one folder: `folders` × `files` entries.
void fillFolder(const std::filesystem::path& root, int folders, int files)
{
    for (int f = 0; f < folders; ++f) {
        const auto folder = root / ("part-" + std::to_string(f));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < files; ++i) {
            const auto file = folder / ("file-" + std::to_string(i) + ".bin");
            int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) {
                (void)::write(fd, file.c_str(), file.native().size());  // sizes differ little
                ::close(fd);
            }
        }
    }
}

TEST(AppExit, ClosingDuringTheScansOfALargeTreeEndsEveryWorkerWithinSeconds)
{
    TestEnvironment env;
    // About 40,000 files where the scans look: caches, logs, Stash's folders, Downloads.
    for (const char* folder : {"Library/Caches/com.example.big", "Library/Logs/big", "Documents/big", "Downloads/big",
                               "Pictures/big", "Library/Application Support/com.example.gone"})
        fillFolder(env.home() / folder, 40, 170);
    auto root = test::makeRoot(env.environment());
    root->cleanup()->startScan();
    root->stash()->scan();
    root->diskMap()->startScan(env.home());
    root->applications()->scan();
    root->performance()->startScan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return root->cleanup()->isScanRunning() && root->stash()->isScanning() && root->diskMap()->isScanRunning(); },
        10000));

    root.reset();
    // What the application does after its window has closed: it waits for the pool.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::app
