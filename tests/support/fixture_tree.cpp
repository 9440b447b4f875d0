/*
 * Builds test file trees on disk. writeFixtureEntry turns one FixtureEntry into a file, folder or
 * link under a root and then applies its optional time. FixtureTree is a ScratchFolder plus calls
 * to writeFixtureEntry. ScratchFolder makes a unique folder; when it is destroyed, it first makes
 * every folder accessible with restorePermissions and then removes everything. setModifiedTime and
 * waitUntilChangesShow let tests control what an entry's times show.
 */
#include "support/fixture_tree.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>

namespace ormelin::test {

namespace fs = std::filesystem;

namespace {

void writeAll(int fd, const std::string& content)
{
    // write may take fewer bytes than asked, so loop until all are written; a return of 0 or an
    // error throws rather than looping forever.
    std::size_t done = 0;
    while (done < content.size()) {
        auto n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            throw std::runtime_error("fixture: write failed");
        done += std::size_t(n);
    }
}

// Merges the lambdas of writeFixtureEntry into one visitor for std::visit; the deduction guide
// below lets the braces deduce the lambda types.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void waitUntilChangesShow(const fs::path& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return;
    auto later = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    // Spins without sleeping until the coarse real-time clock is strictly past both the change and
    // the modification time; equal times keep waiting, and a path lstat cannot read returns at
    // once.
    for (;;) {
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (later(now, st.st_ctim) && later(now, st.st_mtim))
            return;
    }
}

void setModifiedTime(const fs::path& path, std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(when.time_since_epoch()).count();
    struct timespec times[2];
    times[0].tv_sec = time_t(ns / 1000000000);
    times[0].tv_nsec = long(ns % 1000000000);
    // Division truncates toward zero, so a time before the epoch leaves a negative remainder;
    // borrow a second: −1.5 s gives −1 s and −500000000 ns, then −2 s and 500000000 ns.
    if (times[0].tv_nsec < 0) {
        times[0].tv_nsec += 1000000000;
        times[0].tv_sec -= 1;
    }
    // The access time gets the same value; AT_SYMLINK_NOFOLLOW sets a link's own times, not its
    // target's.
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("fixture: utimensat failed for " + path.string());
}

void restorePermissions(const fs::path& root)
{
    ::chmod(root.c_str(), 0755);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            ::chmod(it->path().c_str(), 0755);
    }
}

fs::path writeFixtureEntry(const fs::path& root, const FixtureEntry& entry)
{
    fs::path full = root / fs::path(entry.path);
    fs::create_directories(full.parent_path());
    std::visit(Overloaded{
                   [&](const Allocated& a) {
                       int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                       if (fd < 0)
                           throw std::runtime_error("fixture: cannot create " + full.string());
                       // Zero bytes gives an empty file without calling posix_fallocate.
                       if (a.bytes > 0 && ::posix_fallocate(fd, 0, a.bytes) != 0) {
                           ::close(fd);
                           throw std::runtime_error("fixture: fallocate failed for " + full.string());
                       }
                       ::close(fd);
                   },
                   [&](const Sparse& s) {
                       int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                       // ftruncate sets the length without writing any data.
                       if (fd < 0 || ::ftruncate(fd, s.bytes) != 0)
                           throw std::runtime_error("fixture: cannot create " + full.string());
                       ::close(fd);
                   },
                   [&](const Text& t) {
                       int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                       if (fd < 0)
                           throw std::runtime_error("fixture: cannot create " + full.string());
                       writeAll(fd, t.content);
                       ::close(fd);
                   },
                   [&](const Folder&) { fs::create_directories(full); },
                   [&](const Symlink& l) {
                       std::error_code ec;
                       // Fails when something already exists at the path, so a link never replaces
                       // an entry.
                       fs::create_symlink(l.target, full, ec);
                       if (ec)
                           throw std::runtime_error("fixture: symlink failed for " + full.string());
                   },
               },
               entry.content);
    // Applied after the content, since writing it would set the modification time again.
    if (entry.modified)
        setModifiedTime(full, *entry.modified);
    return full;
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when set and not empty; mkdtemp replaces the six X characters in place,
    // so path_ takes the changed pattern.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("fixture: no temporary folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Permissions come first, because remove_all cannot list a folder left unreadable; errors are
    // ignored so the destructor never throws.
    restorePermissions(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// root_ is initialised from dir_, which is declared before it and so is already built.
FixtureTree::FixtureTree() : root_(dir_.path()) {}

FixtureTree::FixtureTree(std::initializer_list<FixtureEntry> entries) : FixtureTree()
{
    for (const auto& e : entries)
        add(e);
}

FixtureTree::~FixtureTree() = default;

fs::path FixtureTree::add(const FixtureEntry& entry)
{
    return writeFixtureEntry(root_, entry);
}

void FixtureTree::setModified(const fs::path& relative, std::chrono::system_clock::time_point when)
{
    setModifiedTime(root_ / relative, when);
}

void FixtureTree::setMode(const fs::path& relative, unsigned mode)
{
    ::chmod((root_ / relative).c_str(), mode);
}

std::int64_t FixtureTree::allocated(const fs::path& relative) const
{
    struct stat st;
    if (::lstat((root_ / relative).c_str(), &st) != 0)
        return -1;
    // st_blocks counts 512-byte units whatever the file system's block size: 8192 blocks give
    // 4194304 bytes, 4 MiB; -1 when lstat fails.
    return std::int64_t(st.st_blocks) * 512;
}

}  // namespace ormelin::test
