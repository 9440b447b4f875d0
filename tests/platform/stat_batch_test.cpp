#include "platform/stat_batch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/fixture_tree.h"

namespace ormelin::platform {
namespace {

using namespace ormelin::test;

// Both ways of statting (a ring where the system has one, and one fstatat per name) give what
// lstat gives, for batches below, at and above the ring's size, with names that are missing,
// links (not followed), folders and pipes among them.
TEST(StatBatch, GivesWhatLstatGives)
{
    FixtureTree t{{"sub", Folder{}}, {"link", Symlink{"f0"}}, {"dangling", Symlink{"nowhere"}}};
    std::vector<std::string> names = {"sub", "link", "dangling", "missing", "pipe"};
    ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0644), 0);
    for (int i = 0; i < 600; ++i) {
        names.push_back("f" + std::to_string(i));
        t.add({names.back(), Text{std::string(std::size_t(i) * 37, 'x')}});
    }
    const int folder = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (bool useRing : {true, false}) {
        StatBatch batch(useRing);
        if (!useRing) {
            EXPECT_FALSE(batch.usesRing());
        }
        for (std::size_t count : {std::size_t(1), std::size_t(3), std::size_t(5), std::size_t(256), names.size()}) {
            SCOPED_TRACE(testing::Message() << "ring " << useRing << ", " << count << " names");
            std::vector<const char*> pointers;
            for (std::size_t i = 0; i < count; ++i)
                pointers.push_back(names[i].c_str());
            std::vector<StatBatch::Result> results(count);
            batch.run(folder, pointers, results);
            for (std::size_t i = 0; i < count; ++i) {
                SCOPED_TRACE(names[i]);
                struct ::stat st;
                const bool exists = ::fstatat(folder, names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
                ASSERT_EQ(results[i].ok, exists);
                if (!exists)
                    continue;
                EXPECT_EQ(results[i].type, typeFromMode(st.st_mode));
                EXPECT_EQ(results[i].allocatedSize, std::int64_t(st.st_blocks) * 512);
                EXPECT_EQ(results[i].logicalSize, std::int64_t(st.st_size));
            }
        }
    }
    ::close(folder);
}

}  // namespace
}  // namespace ormelin::platform
