#include "platform/parallel_walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/met_folders.h"
#include "platform/processors.h"
#include "platform/stat_batch.h"
#include "platform/walk_error.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <limits.h>
#include <mutex>
#include <thread>

namespace ormelin::platform {

namespace {

// A folder kept open so that folders below it can be opened relative to it. Shared by the
// pending items that refer to it and closed when the last of them is done.
struct SharedAnchor {
    int fd;
    std::atomic<int> refs;
};

struct Item {
    SharedAnchor* anchor = nullptr;  // holds one reference
    std::string relative;      // path below the anchor
    std::uint64_t token = 0;
};

// Relative paths stay well below PATH_MAX; a folder deeper than that becomes an anchor.
constexpr std::size_t maxRelative = PATH_MAX - NAME_MAX - 2;

std::atomic<int> openat2Support{0};  // 0 unknown, 1 works, -1 missing

int openat2(int dirFd, const char* relative, std::uint64_t resolve)
{
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = resolve;
    int fd;
    do {
        fd = int(::syscall(SYS_openat2, dirFd, relative, &how, sizeof how));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder opened below an open ancestor. `onMount` tells whether it is known to lie on the
// mount the ancestor lies on (so on its device): then no fstat is needed to check. `error`
// is the errno of an open that failed.
struct OpenedFolder {
    int fd = -1;
    bool onMount = false;
    int error = 0;
};

OpenedFolder failedOpen(int error)
{
    return {.fd = -1, .onMount = false, .error = error};
}

// No symbolic link anywhere on the way: a folder swapped for a link after it was listed
// cannot lead the walk elsewhere. Where only one mount is wanted, a mount point refuses the
// open (EXDEV), and only then is the folder opened again and its device compared: a bind mount
// of the same disk is still walked, as du -x does.
constexpr std::uint64_t noLinks = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;

std::uint64_t resolveFor(bool sameMount)
{
    return sameMount ? noLinks | RESOLVE_NO_XDEV : noLinks;
}

OpenedFolder openFolderAt(int dirFd, const char* relative, bool sameMount)
{
    if (openat2Support.load(std::memory_order_relaxed) >= 0) {
        int fd = openat2(dirFd, relative, resolveFor(sameMount));
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG)) {
            openat2Support.store(1, std::memory_order_relaxed);
            if (fd >= 0)
                return {fd, sameMount};
            if (errno != EXDEV || !sameMount)
                return failedOpen(errno);
            fd = openat2(dirFd, relative, noLinks);
            return fd >= 0 ? OpenedFolder{fd, false} : failedOpen(errno);
        }
        openat2Support.store(-1, std::memory_order_relaxed);
    }
    int fd;
    do {
        fd = ::openat(dirFd, relative, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd >= 0 ? OpenedFolder{fd, false} : failedOpen(errno);
}

// What the ring's openat2 of a folder gave (a descriptor or -errno), as openFolderAt would
// have given it.
OpenedFolder settleOpen(int dirFd, const char* relative, bool sameMount, int result)
{
    if (result >= 0)
        return {result, sameMount};
    switch (-result) {
    case EXDEV:
        return sameMount ? openFolderAt(dirFd, relative, false) : failedOpen(EXDEV);
    case ENOSYS:  // not tried
    case EINVAL:  // a ring that does not open
    case EOPNOTSUPP:
    case EPERM:
    case E2BIG:
        return openFolderAt(dirFd, relative, sameMount);
    default:
        return failedOpen(-result);
    }
}

// Whether a folder that could not be opened is passed over (gone, closed to this user, a
// link now, on another mount) rather than ending the walk.
bool isPassedOverOpen(int error)
{
    return error == EXDEV || isPassedOver(error);
}

// Folders a worker lists before their files are statted together: several small folders
// then share one system call, and the kernel threads that stat for the ring wake once for
// them all rather than once per folder.
constexpr std::size_t foldersPerBatch = 8;

// Stands for a folder's own name in a batch of stats (it is no entry of its listing).
constexpr std::size_t ownEntry = std::size_t(-1);

// Per-thread buffers, reused for every batch of folders.
struct Scratch {
    ~Scratch() { stat.openAndClose(toClose, {}); }

    std::vector<char> buffer = std::vector<char>(64 * 1024);
    std::string names;  // of every folder of the batch
    struct Raw {
        std::size_t offset;
        std::size_t length;
        unsigned char type;
    };
    std::vector<Raw> raw;
    std::vector<FolderEntry> entries;
    // One listed folder of the batch: its entries are raw[first, end) and entries[first, end).
    struct Listed {
        Item item;
        int fd = -1;
        std::size_t first = 0;
        std::size_t end = 0;
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t allocatedSize = 0;  // the folder's own blocks
        bool onMount = false;            // opened on its ancestor's mount
        bool statted = false;            // device, inode and blocks known (else read with the entries)
    };
    std::vector<Listed> folders;
    FolderVisit visit;
    StatBatch stat;
    std::vector<int> statFolders;          // the folder of each name
    std::vector<const char*> statNames;
    std::vector<std::size_t> statEntries;  // entries[] index of each name, ownEntry for a folder's own
    std::vector<std::pair<std::size_t, std::size_t>> statSelves;  // (name index, folders[] index) of a folder's own
    std::vector<StatBatch::Result> statResults;
    // Folders opened and closed together, with the next batch's stats: done with, to close;
    // to open, and the folders[] index of each.
    std::vector<int> toClose;
    std::vector<StatBatch::Open> opens;
    std::vector<std::size_t> openIndex;
};

class Walk {
public:
    // `halt` is where `stop` comes from: a folder that cannot be opened stops the walk there.
    Walk(const ParallelWalkOptions& options, const std::function<void(FolderVisit&)>& visit,
         std::stop_source& halt)
        : options_(options), visit_(visit), halt_(halt), stop_(halt.get_token())
    {
        rlimit limit{};
        long soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? long(limit.rlim_cur) : 1024;
        anchorBudget_ = int(std::clamp(soft / 16, 8L, 256L));
        for (const auto& name : options_.skipNames) {
            if (!name.empty())
                skipFirstBytes_[static_cast<unsigned char>(name.front())] = true;
        }
    }

    void runFrom(int rootFd, dev_t rootDevice, std::uint64_t rootToken, int threads)
    {
        rootDevice_ = rootDevice;
        batchFolders_ = threads > 1 ? foldersPerBatch : 1;  // one thread: strictly in pre-order
        outstanding_.store(1);
        {
            std::deque<Item> local;
            Scratch scratch;
            scratch.folders.push_back({Item{nullptr, {}, rootToken}, rootFd});
            processBatch(local, scratch);
            for (auto& child : local)
                shared_.push_back(std::move(child));
        }
        finishOne();
        std::vector<std::thread> helpers;
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back([this] { work(); });
        work();
        for (auto& t : helpers)
            t.join();
    }

    // The errno of the first folder that could not be opened, 0 when none.
    int failure() const { return failure_.load(); }

private:
    // A folder the walk must enter could not be opened: the walk stops, to end in an error.
    void fail(int error)
    {
        int none = 0;
        failure_.compare_exchange_strong(none, error);
        halt_.request_stop();
    }

    void work()
    {
        Scratch scratch;
        std::deque<Item> local;
        for (;;) {
            scratch.folders.clear();
            if (local.empty()) {
                Item item;
                if (!takeShared(item))
                    return;
                scratch.folders.push_back({std::move(item)});
            }
            while (scratch.folders.size() < batchFolders_ && !local.empty()) {
                scratch.folders.push_back({std::move(local.back())});
                local.pop_back();
            }
            const auto count = scratch.folders.size();
            processBatch(local, scratch);
            for (std::size_t i = 0; i < count; ++i)
                finishOne();
            if (local.size() > 1 && idle_.load(std::memory_order_relaxed) > 0)
                donate(local);
        }
    }

    bool takeShared(Item& item)
    {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [&] { return !shared_.empty() || finished_; });
        --idle_;
        if (shared_.empty())
            return false;
        item = std::move(shared_.back());
        shared_.pop_back();
        return true;
    }

    // Hands the oldest (shallowest, so usually largest) pending folders to idle workers.
    void donate(std::deque<Item>& local)
    {
        {
            std::lock_guard lock(mutex_);
            int wanted = idle_.load();
            while (wanted-- > 0 && local.size() > 1) {
                shared_.push_back(std::move(local.front()));
                local.pop_front();
            }
        }
        wake_.notify_all();
    }

    // Closes, unvisited, the batch's folders met before (a bind mount of a folder walked
    // already, or of an ancestor): each counts once, where it was met first.
    void passOverFoldersMetBefore(Scratch& scratch)
    {
        std::lock_guard lock(metMutex_);
        for (auto& folder : scratch.folders) {
            if (folder.fd >= 0 && folder.statted && !met_.firstMeeting(folder.device, folder.inode)) {
                scratch.toClose.push_back(folder.fd);
                folder.fd = -1;
            }
        }
    }

    void finishOne()
    {
        if (outstanding_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            {
                std::lock_guard lock(mutex_);
                finished_ = true;
            }
            wake_.notify_all();
        }
    }

    void release(SharedAnchor* anchor, Scratch& scratch)
    {
        if (anchor && anchor->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            scratch.toClose.push_back(anchor->fd);
            openAnchors_.fetch_sub(1, std::memory_order_relaxed);
            delete anchor;
        }
    }

    // Opens (unless open already), lists and stats every folder of scratch.folders, then
    // lets the visitor choose subfolders of each in turn and queues them. Takes the folders'
    // descriptors and their items' anchor references.
    void processBatch(std::deque<Item>& local, Scratch& scratch)
    {
        scratch.names.clear();
        scratch.raw.clear();
        openAll(scratch);
        for (auto& folder : scratch.folders) {
            // A folder opened on its ancestor's mount lies on the root's device: its own
            // sizes are read with its entries, through the ring. Any other is checked now,
            // before it is listed.
            folder.statted = false;
            if (folder.fd >= 0 && !folder.onMount) {
                struct stat st {};
                if (::fstat(folder.fd, &st) != 0 || (options_.stayOnDevice && st.st_dev != rootDevice_)
                    || !S_ISDIR(st.st_mode)) {
                    ::close(folder.fd);
                    folder.fd = -1;
                } else {
                    folder.device = st.st_dev;
                    folder.inode = st.st_ino;
                    folder.allocatedSize = std::int64_t(st.st_blocks) * 512;
                    folder.statted = true;
                }
            }
            folder.first = scratch.raw.size();
            if (folder.fd >= 0)
                list(folder.fd, scratch);
            folder.end = scratch.raw.size();
        }
        statAll(scratch);
        for (auto& folder : scratch.folders) {
            if (folder.fd >= 0 && !folder.statted) {
                // The ring could not read it: the plain way.
                struct stat st {};
                if (::fstat(folder.fd, &st) == 0) {
                    folder.device = st.st_dev;
                    folder.inode = st.st_ino;
                    folder.allocatedSize = std::int64_t(st.st_blocks) * 512;
                    folder.statted = true;
                }
            }
        }
        passOverFoldersMetBefore(scratch);
        for (auto& folder : scratch.folders) {
            if (folder.fd >= 0) {
                scratch.visit.begin(folder.item.token,
                                    std::span(scratch.entries).subspan(folder.first, folder.end - folder.first),
                                    folder.device, folder.inode, folder.allocatedSize);
                visit_(scratch.visit);
                queueEntered(folder.fd, folder.item, local, scratch);
            }
            release(folder.item.anchor, scratch);
            folder.item.anchor = nullptr;
        }
    }

    // Opens the batch's folders that are not open yet and closes those of earlier batches,
    // in one system call where the ring allows (two per folder saved).
    void openAll(Scratch& scratch)
    {
        scratch.opens.clear();
        scratch.openIndex.clear();
        if (!stop_.stop_requested()) {
            for (std::size_t f = 0; f < scratch.folders.size(); ++f) {
                const auto& folder = scratch.folders[f];
                if (folder.fd >= 0)
                    continue;
                scratch.opens.push_back({.dirFd = folder.item.anchor->fd,
                                         .relative = folder.item.relative.c_str(),
                                         .resolve = resolveFor(options_.stayOnDevice)});
                scratch.openIndex.push_back(f);
            }
        }
        scratch.stat.openAndClose(scratch.toClose, scratch.opens);
        scratch.toClose.clear();
        for (std::size_t k = 0; k < scratch.opens.size(); ++k) {
            const auto& open = scratch.opens[k];
            const auto opened = settleOpen(open.dirFd, open.relative, options_.stayOnDevice, open.result);
            auto& folder = scratch.folders[scratch.openIndex[k]];
            folder.fd = opened.fd;
            folder.onMount = opened.onMount;
            if (opened.fd < 0 && !isPassedOverOpen(opened.error))
                fail(opened.error);
        }
    }

    // Queues the subfolders the visitor entered. Takes fd.
    void queueEntered(int fd, const Item& item, std::deque<Item>& local, Scratch& scratch)
    {
        const auto& entered = scratch.visit.entered();
        if (entered.empty() || stop_.stop_requested()) {
            scratch.toClose.push_back(fd);
            return;
        }

        // Subfolders are opened relative to this folder while descriptors are plentiful,
        // else relative to this folder's own anchor.
        SharedAnchor* own = nullptr;
        bool reserveAnchor = !item.anchor
            || openAnchors_.fetch_add(1, std::memory_order_relaxed) < anchorBudget_;
        if (item.anchor && !reserveAnchor)
            openAnchors_.fetch_sub(1, std::memory_order_relaxed);
        if (reserveAnchor) {
            if (!item.anchor)
                openAnchors_.fetch_add(1, std::memory_order_relaxed);
            own = new SharedAnchor{fd, 1};
        }

        const auto entries = scratch.visit.entries();
        outstanding_.fetch_add(std::int64_t(entered.size()), std::memory_order_relaxed);
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
            std::string_view name = entries[it->index].name;
            Item child;
            child.token = it->token;
            if (!own && item.relative.size() + 1 + name.size() > maxRelative) {
                openAnchors_.fetch_add(1, std::memory_order_relaxed);
                own = new SharedAnchor{fd, 1};
            }
            if (own) {
                own->refs.fetch_add(1, std::memory_order_relaxed);
                child.anchor = own;
                child.relative.assign(name);
            } else {
                item.anchor->refs.fetch_add(1, std::memory_order_relaxed);
                child.anchor = item.anchor;
                child.relative.reserve(item.relative.size() + 1 + name.size());
                child.relative.append(item.relative).append(1, '/').append(name);
            }
            local.push_back(std::move(child));
        }
        if (own)
            release(own, scratch);  // the children hold it now
        else
            scratch.toClose.push_back(fd);
    }

    // Appends the folder's names to the batch's.
    void list(int fd, Scratch& scratch)
    {
        // A stop request ends the listing between two entries; the folder's visit then sees
        // part of it (the walk's result is incomplete anyway).
        while (!stop_.stop_requested()) {
            long n = ::getdents64(fd, scratch.buffer.data(), scratch.buffer.size());
            if (n <= 0)
                break;
            for (long pos = 0; pos < n;) {
                auto* d = reinterpret_cast<dirent64*>(scratch.buffer.data() + pos);
                pos += d->d_reclen;
                std::string_view name(d->d_name);
                if (name == "." || name == "..")
                    continue;
                if (options_.skipHidden && isHiddenName(name))
                    continue;
                if (skipFirstBytes_[static_cast<unsigned char>(name.front())]
                    && std::find(options_.skipNames.begin(), options_.skipNames.end(), name) != options_.skipNames.end())
                    continue;
                scratch.raw.push_back({scratch.names.size(), name.size(), d->d_type});
                scratch.names.append(name).push_back('\0');
            }
        }
    }

    // The entries of every listed folder of the batch, the sizes of their files read in one go.
    void statAll(Scratch& scratch)
    {
        scratch.entries.clear();
        scratch.entries.reserve(scratch.raw.size());
        scratch.statFolders.clear();
        scratch.statNames.clear();
        scratch.statEntries.clear();
        scratch.statSelves.clear();
        for (std::size_t f = 0; f < scratch.folders.size(); ++f) {
            const auto& folder = scratch.folders[f];
            if (folder.fd >= 0 && !folder.statted) {  // the folder itself, by its descriptor
                scratch.statFolders.push_back(folder.fd);
                scratch.statNames.push_back("");
                scratch.statEntries.push_back(ownEntry);
                scratch.statSelves.push_back({scratch.statNames.size() - 1, f});
            }
            for (auto r = folder.first; r < folder.end; ++r) {
                const auto& raw = scratch.raw[r];
                FolderEntry entry;
                const char* name = scratch.names.data() + raw.offset;
                entry.name = std::string_view(name, raw.length);
                entry.type = typeFromDirent(raw.type);
                const bool stat = entry.type != FileType::directory
                                  && (entry.type != FileType::symlink || options_.statLinks);
                if (stat && !stop_.stop_requested()) {
                    scratch.statFolders.push_back(folder.fd);
                    scratch.statNames.push_back(name);
                    scratch.statEntries.push_back(scratch.entries.size());
                }
                scratch.entries.push_back(entry);
            }
        }
        scratch.statResults.resize(scratch.statNames.size());
        scratch.stat.run(scratch.statFolders, scratch.statNames, scratch.statResults);
        for (const auto& [i, f] : scratch.statSelves) {
            const auto& result = scratch.statResults[i];
            auto& folder = scratch.folders[f];
            if (!result.ok || result.type != FileType::directory)
                continue;
            folder.device = result.device;
            folder.inode = result.inode;
            folder.allocatedSize = result.allocatedSize;
            folder.statted = true;
        }
        for (std::size_t i = 0; i < scratch.statNames.size(); ++i) {
            const auto& result = scratch.statResults[i];
            if (!result.ok || scratch.statEntries[i] == ownEntry)
                continue;
            auto& entry = scratch.entries[scratch.statEntries[i]];
            entry.hasInfo = true;
            entry.type = result.type;
            entry.allocatedSize = result.allocatedSize;
            entry.logicalSize = result.logicalSize;
            entry.device = result.device;
            entry.inode = result.inode;
            entry.links = result.links;
            entry.mode = result.mode;
            entry.owner = result.owner;
            entry.modified = result.modified;
            entry.accessed = result.accessed;
            entry.changed = result.changed;
        }
    }

    const ParallelWalkOptions& options_;
    const std::function<void(FolderVisit&)>& visit_;
    std::stop_source& halt_;
    std::stop_token stop_;
    std::atomic<int> failure_{0};
    dev_t rootDevice_ = 0;
    std::size_t batchFolders_ = 1;
    int anchorBudget_ = 64;
    std::array<bool, 256> skipFirstBytes_{};  // first bytes of the skipped names

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Item> shared_;  // guarded by mutex_
    bool finished_ = false;     // guarded by mutex_
    std::atomic<int> idle_{0};  // workers waiting for work
    std::atomic<std::int64_t> outstanding_{0};
    std::atomic<int> openAnchors_{0};
    std::mutex metMutex_;
    MetFolders met_;  // guarded by metMutex_
};

}  // namespace

ParallelWalker::ParallelWalker(ParallelWalkOptions options) : options_(std::move(options)) {}

int ParallelWalker::threadCount() const
{
    if (options_.threads > 0)
        return options_.threads;
    return std::clamp(usableProcessorCount(), 1, 8);
}

bool ParallelWalker::run(const std::filesystem::path& root, std::uint64_t rootToken,
                         const std::function<void(FolderVisit&)>& visit, std::stop_token stop) const
{
    if (stop.stop_requested())
        return false;
    int fd;
    do {
        fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && !isPassedOver(errno))
        throw WalkError(root, errno);
    if (fd < 0)
        return !stop.stop_requested();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return !stop.stop_requested();
    }
    // The walk stops on the caller's request or at a folder it cannot open.
    std::stop_source halt;
    std::stop_callback forward(stop, [&halt] { halt.request_stop(); });
    Walk walk(options_, visit, halt);
    walk.runFrom(fd, st.st_dev, rootToken, threadCount());
    if (const int error = walk.failure())
        throw WalkError(root, error);
    return !stop.stop_requested();
}

}  // namespace ormelin::platform
