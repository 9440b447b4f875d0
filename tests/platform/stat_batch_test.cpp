#include "platform/stat_batch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "support/fixture_tree.h"

namespace ormelin::platform {
namespace {

using namespace ormelin::test;

// Both ways of statting (a ring where the system has one, and one fstatat per name) give what
// lstat gives, for batches below, at and above the ring's size, with names that are missing,
// links (not followed), folders, pipes and the folder itself (an empty name) among them.
TEST(StatBatch, GivesWhatLstatGives)
{
    FixtureTree t{{"sub", Folder{}}, {"link", Symlink{"f0"}}, {"dangling", Symlink{"nowhere"}}};
    std::vector<std::string> names = {"sub", "link", "", "dangling", "missing", "pipe"};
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
                const int flags = names[i].empty() ? AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW : AT_SYMLINK_NOFOLLOW;
                const bool exists = ::fstatat(folder, names[i].c_str(), &st, flags) == 0;
                ASSERT_EQ(results[i].ok, exists);
                if (!exists)
                    continue;
                const auto info = fileInfoFromStat(st);
                EXPECT_EQ(results[i].type, info.type);
                EXPECT_EQ(results[i].allocatedSize, info.allocatedSize);
                EXPECT_EQ(results[i].logicalSize, info.logicalSize);
                EXPECT_EQ(results[i].inode, info.inode);
                EXPECT_EQ(results[i].mode, info.mode);
                EXPECT_EQ(results[i].owner, info.owner);
                EXPECT_EQ(results[i].accessed, info.accessed);
                EXPECT_EQ(results[i].changed, info.changed);
            }
        }
    }
    ::close(folder);
}

// Names of several folders in one batch are each statted in their own folder: the same names
// stand in both folders with other sizes, interleaved.
TEST(StatBatch, NamesOfSeveralFoldersEachInTheirOwn)
{
    FixtureTree t{{"one", Folder{}}, {"two", Folder{}}};
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("f" + std::to_string(i));
        t.add({"one/" + names.back(), Text{std::string(std::size_t(i) * 10, 'x')}});
        t.add({"two/" + names.back(), Text{std::string(std::size_t(i) * 10 + 5, 'y')}});
    }
    const int one = ::open((t / "one").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int two = ::open((t / "two").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    std::vector<int> folders;
    std::vector<const char*> pointers;
    for (const auto& name : names) {
        for (int folder : {one, two}) {
            folders.push_back(folder);
            pointers.push_back(name.c_str());
        }
    }
    for (bool useRing : {true, false}) {
        SCOPED_TRACE(useRing ? "ring" : "fstatat");
        StatBatch batch(useRing);
        std::vector<StatBatch::Result> results(pointers.size());
        batch.run(folders, pointers, results);
        for (std::size_t i = 0; i < pointers.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(results[i].ok);
            EXPECT_EQ(results[i].logicalSize, std::int64_t(i / 2 * 10 + (i % 2 ? 5 : 0)));
        }
    }
    ::close(one);
    ::close(two);
}

// Opening and closing together: every descriptor given is closed, each folder opened as
// openat2 opens it (a link, a file or a missing name refused with openat2's own error, a mount
// point refused where asked), and where there is no ring, or a single open, the opens are left
// to the caller (-ENOSYS) while the closes are still done. Batches larger than a ring, too.
TEST(StatBatch, OpensFoldersAndClosesDescriptorsTogether)
{
    FixtureTree t{{"a/inner", Folder{}}, {"b", Folder{}}, {"file", Text{"x"}}, {"link", Symlink{"a"}}};
    for (int i = 0; i < 300; ++i)
        t.add({"many/d" + std::to_string(i), Folder{}});
    const int root = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    constexpr std::uint64_t noLinks = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    struct Case {
        const char* relative;
        int error;  // 0: opened
    };
    std::vector<Case> cases = {{"a", 0}, {"a/inner", 0}, {"b", 0}, {"missing", ENOENT},
                               {"file", ENOTDIR}, {"link", ENOTDIR}, {"link/inner", ELOOP}, {"a/../b", 0}};
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i)
        many.push_back("many/d" + std::to_string(i));
    auto openEach = [&](std::size_t count) {
        std::vector<int> fds;
        for (std::size_t i = 0; i < count; ++i)
            fds.push_back(::openat(root, "b", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return fds;
    };
    for (bool useRing : {true, false}) {
        for (std::size_t closing : {std::size_t(0), std::size_t(1), std::size_t(5), std::size_t(300)}) {
            for (bool large : {false, true}) {
                SCOPED_TRACE(testing::Message() << "ring " << useRing << ", " << closing << " to close, "
                                                << (large ? "300 opens" : "the cases"));
                StatBatch batch(useRing);
                const auto toClose = openEach(closing);
                std::vector<StatBatch::Open> opens;
                if (large) {
                    for (const auto& name : many)
                        opens.push_back({.dirFd = root, .relative = name.c_str(), .resolve = noLinks});
                } else {
                    for (const auto& c : cases)
                        opens.push_back({.dirFd = root, .relative = c.relative, .resolve = noLinks});
                }
                batch.openAndClose(toClose, opens);
                // A number closed may already be a folder opened in the same call.
                for (int fd : toClose) {
                    const bool reused = std::any_of(opens.begin(), opens.end(),
                                                    [fd](const auto& open) { return open.result == fd; });
                    EXPECT_TRUE(reused || ::fcntl(fd, F_GETFD) == -1) << "still open: " << fd;
                }
                const bool leftToCaller = !batch.usesRing() || toClose.size() + opens.size() < 2;
                for (std::size_t i = 0; i < opens.size(); ++i) {
                    SCOPED_TRACE(opens[i].relative);
                    const int result = opens[i].result;
                    if (leftToCaller) {
                        EXPECT_EQ(result, -ENOSYS);
                        continue;
                    }
                    const int error = large ? 0 : cases[i].error;
                    if (error) {
                        EXPECT_EQ(result, -error);
                        continue;
                    }
                    ASSERT_GE(result, 0);
                    struct ::stat opened, named;
                    ASSERT_EQ(::fstat(result, &opened), 0);
                    ASSERT_EQ(::fstatat(root, opens[i].relative, &named, 0), 0);
                    EXPECT_EQ(opened.st_ino, named.st_ino);
                    EXPECT_NE(::fcntl(result, F_GETFD) & FD_CLOEXEC, 0);
                    ::close(result);
                }
            }
        }
    }
    ::close(root);
}

// Reading gives what pread in a loop gives: every byte asked for, fewer at the end of the
// file, none past it, pread's own error for a descriptor that cannot be read (a pipe with a
// writer that never writes among them, not waited on); with and without a ring, one read
// alone, and more reads than a ring holds.
TEST(StatBatch, ReadsWhatPreadReads)
{
    FixtureTree t{{"folder", Folder{}}};
    ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0644), 0);
    const int pipe = ::open((t / "pipe").c_str(), O_RDWR | O_CLOEXEC);  // its own writer
    ASSERT_GE(pipe, 0);
    std::string content(300 * 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 + i / 251);
    t.add({"file", Text{content}});
    const int fd = ::open((t / "file").c_str(), O_RDONLY | O_CLOEXEC);
    const int folder = ::open((t / "folder").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(folder, 0);
    const auto length = std::int64_t(content.size());
    struct Case {
        const char* what;
        int fd;
        std::int64_t offset;
        std::int64_t count;
        std::int64_t expected;  // bytes, or -errno
    };
    const std::vector<Case> cases = {
        {"the start", fd, 0, 4096, 4096},
        {"the end", fd, length - 4096, 4096, 4096},
        {"the whole file", fd, 0, length, length},
        {"across the end", fd, length - 100, 4096, 100},
        {"at the end", fd, length, 4096, 0},
        {"past the end", fd, length + 5000, 10, 0},
        {"nothing", fd, 10, 0, 0},
        {"a folder", folder, 0, 10, -EISDIR},
        {"a pipe", pipe, 0, 10, -ESPIPE},
        {"a closed descriptor", 1000000, 0, 10, -EBADF},
    };
    for (bool useRing : {true, false}) {
        for (std::size_t repeat : {std::size_t(1), std::size_t(30)}) {
            SCOPED_TRACE(testing::Message() << "ring " << useRing << ", each case " << repeat << " times");
            StatBatch batch(useRing);
            std::vector<std::string> buffers;
            std::vector<StatBatch::Read> reads;
            for (std::size_t r = 0; r < repeat; ++r) {
                for (const auto& c : cases)
                    buffers.emplace_back(std::size_t(c.count), '\x55');
            }
            for (std::size_t i = 0; i < buffers.size(); ++i) {
                const auto& c = cases[i % cases.size()];
                reads.push_back({.fd = c.fd, .offset = c.offset, .count = c.count, .buffer = buffers[i].data()});
            }
            auto work = std::async(std::launch::async, [&] { batch.readEach(reads); });
            if (work.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                const std::string bytes(4096, 'x');  // lets every waiting read end
                ASSERT_EQ(::write(pipe, bytes.data(), bytes.size()), ssize_t(bytes.size()));
                work.wait();
                FAIL() << "waited on the pipe";
            }
            for (std::size_t i = 0; i < reads.size(); ++i) {
                const auto& c = cases[i % cases.size()];
                SCOPED_TRACE(c.what);
                ASSERT_EQ(reads[i].result, c.expected);
                if (c.expected > 0) {
                    EXPECT_EQ(buffers[i].substr(0, std::size_t(c.expected)),
                              content.substr(std::size_t(c.offset), std::size_t(c.expected)));
                }
            }
        }
    }
    ::close(fd);
    ::close(folder);
    ::close(pipe);
}

}  // namespace
}  // namespace ormelin::platform
