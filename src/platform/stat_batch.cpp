#include "platform/stat_batch.h"

#include <fcntl.h>
#include <linux/io_uring.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace ormelin::platform {

namespace {

// Below this many names a ring's round trip costs more than it saves.
constexpr std::size_t smallestBatch = 12;
constexpr unsigned ringEntries = 256;
// Kernel threads that may stat for one ring at once.
constexpr unsigned ringWorkers = 2;

std::chrono::system_clock::time_point timeFromStat(std::int64_t seconds, std::int64_t nanoseconds)
{
    using namespace std::chrono;
    return system_clock::time_point(duration_cast<system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

StatBatch::Result fromStat(const struct ::stat& st)
{
    return {.ok = true,
            .type = typeFromMode(st.st_mode),
            .allocatedSize = std::int64_t(st.st_blocks) * 512,
            .logicalSize = std::int64_t(st.st_size),
            .device = st.st_dev,
            .inode = st.st_ino,
            .links = std::uint32_t(st.st_nlink),
            .mode = st.st_mode,
            .owner = st.st_uid,
            .modified = timeFromStat(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
            .accessed = timeFromStat(st.st_atim.tv_sec, st.st_atim.tv_nsec),
            .changed = timeFromStat(st.st_ctim.tv_sec, st.st_ctim.tv_nsec)};
}

StatBatch::Result fromStatx(const struct ::statx& stx)
{
    return {.ok = true,
            .type = typeFromMode(stx.stx_mode),
            .allocatedSize = std::int64_t(stx.stx_blocks) * 512,
            .logicalSize = std::int64_t(stx.stx_size),
            .device = makedev(stx.stx_dev_major, stx.stx_dev_minor),
            .inode = stx.stx_ino,
            .links = std::uint32_t(stx.stx_nlink),
            .mode = stx.stx_mode,
            .owner = stx.stx_uid,
            .modified = timeFromStat(stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec),
            .accessed = timeFromStat(stx.stx_atime.tv_sec, stx.stx_atime.tv_nsec),
            .changed = timeFromStat(stx.stx_ctime.tv_sec, stx.stx_ctime.tv_nsec)};
}

// An empty name stands for the open folder itself.
int flagsFor(const char* name)
{
    return name[0] == 0 ? AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW : AT_SYMLINK_NOFOLLOW;
}

StatBatch::Result statOne(int folderFd, const char* name)
{
    struct ::stat st;
    return ::fstatat(folderFd, name, &st, flagsFor(name)) == 0 ? fromStat(st) : StatBatch::Result{};
}

template <typename T>
T* at(void* base, std::uint32_t offset)
{
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

}  // namespace

// The shared submission and completion rings of one io_uring instance.
struct StatBatch::Ring {
    int fd = -1;
    void* rings = nullptr;
    std::size_t ringsBytes = 0;
    io_uring_sqe* sqes = nullptr;
    std::size_t sqesBytes = 0;
    unsigned* sqTail = nullptr;
    unsigned* sqMask = nullptr;
    unsigned* sqArray = nullptr;
    unsigned* cqHead = nullptr;
    unsigned* cqTail = nullptr;
    unsigned* cqMask = nullptr;
    io_uring_cqe* cqes = nullptr;
    unsigned entries = 0;
    struct ::statx* buffers = nullptr;  // one per submission slot
    open_how* hows = nullptr;           // likewise, for opens

    ~Ring()
    {
        if (sqes)
            ::munmap(sqes, sqesBytes);
        if (rings)
            ::munmap(rings, ringsBytes);
        if (fd >= 0)
            ::close(fd);
        delete[] buffers;
        delete[] hows;
    }

    // The i-th entry after the submission tail, cleared and placed in the submission array.
    io_uring_sqe& entry(unsigned i)
    {
        const unsigned slot = (*sqTail + i) & *sqMask;
        sqArray[slot] = slot;
        io_uring_sqe& sqe = sqes[slot];
        std::memset(&sqe, 0, sizeof sqe);
        return sqe;
    }

    bool open()
    {
        io_uring_params params{};
        fd = int(::syscall(__NR_io_uring_setup, ringEntries, &params));
        if (fd < 0 || !(params.features & IORING_FEAT_SINGLE_MMAP))
            return false;
        entries = params.sq_entries;
        ringsBytes = std::max<std::size_t>(params.sq_off.array + params.sq_entries * sizeof(unsigned),
                                           params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
        rings = ::mmap(nullptr, ringsBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQ_RING);
        if (rings == MAP_FAILED) {
            rings = nullptr;
            return false;
        }
        sqesBytes = params.sq_entries * sizeof(io_uring_sqe);
        void* s = ::mmap(nullptr, sqesBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQES);
        if (s == MAP_FAILED)
            return false;
        sqes = static_cast<io_uring_sqe*>(s);
        sqTail = at<unsigned>(rings, params.sq_off.tail);
        sqMask = at<unsigned>(rings, params.sq_off.ring_mask);
        sqArray = at<unsigned>(rings, params.sq_off.array);
        cqHead = at<unsigned>(rings, params.cq_off.head);
        cqTail = at<unsigned>(rings, params.cq_off.tail);
        cqMask = at<unsigned>(rings, params.cq_off.ring_mask);
        cqes = at<io_uring_cqe>(rings, params.cq_off.cqes);
        buffers = new struct ::statx[entries];
        hows = new open_how[entries];
        unsigned workers[2] = {ringWorkers, ringWorkers};  // bounded, unbounded
        ::syscall(__NR_io_uring_register, fd, IORING_REGISTER_IOWQ_MAX_WORKERS, workers, 2);
        return true;
    }
};

StatBatch::StatBatch(bool useRing)
{
    if (!useRing)
        return;
    auto* ring = new Ring;
    if (ring->open())
        ring_ = ring;
    else
        delete ring;  // no io_uring here (old kernel, or switched off, or filtered): fstatat
}

StatBatch::~StatBatch()
{
    delete ring_;
}

void StatBatch::run(int folderFd, std::span<const char* const> names, std::span<Result> results)
{
    runIn(Folders{std::span<const int>(&folderFd, 1)}, names, results);
}

void StatBatch::run(std::span<const int> folderFds, std::span<const char* const> names, std::span<Result> results)
{
    runIn(Folders{folderFds}, names, results);
}

void StatBatch::runIn(Folders folders, std::span<const char* const> names, std::span<Result> results)
{
    std::size_t done = 0;
    while (ring_ && names.size() - done >= smallestBatch) {
        const auto count = std::min<std::size_t>(names.size() - done, ring_->entries);
        if (!runOnRing(folders.from(done), names.subspan(done, count), results.subspan(done, count)))
            break;
        done += count;
    }
    for (; done < names.size(); ++done)
        results[done] = statOne(folders[done], names[done]);
}

// Hands the kernel the `count` entries written after the submission tail and reaps their
// completions, each given to `settle`. Refused: nothing went in, and the ring is given up.
// Failed: some went in but could not be waited for; the ring is given up once those have
// completed (they may write into buffers the caller reuses), and the rest never ran.
//
// They are submitted without waiting, and the processor is offered to the kernel's workers
// once before waiting for them. A thread that went to sleep at once would be woken by each
// completion in turn (to free the request) and take the processor back from the worker that
// posted it (some 200,000 switches for a million stats on two processors, a tenth of a
// scan's time).
// Waits, without entering the ring, for `inFlight` completions: the kernel still posts them
// to the completion ring.
template <typename Settle>
void StatBatch::awaitInFlight(unsigned inFlight, Settle settle)
{
    Ring& ring = *ring_;
    while (inFlight > 0) {
        unsigned head = *ring.cqHead;
        const unsigned end = std::atomic_ref<unsigned>(*ring.cqTail).load(std::memory_order_acquire);
        for (; head != end && inFlight > 0; ++head, --inFlight)
            settle(ring.cqes[head & *ring.cqMask]);
        std::atomic_ref<unsigned>(*ring.cqHead).store(head, std::memory_order_release);
        if (inFlight > 0) {
            const timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

template <typename Settle>
StatBatch::Submission StatBatch::submitAndReap(unsigned count, Settle settle)
{
    Ring& ring = *ring_;
    const unsigned tail = *ring.sqTail;
    std::atomic_ref<unsigned>(*ring.sqTail).store(tail + count, std::memory_order_release);
    unsigned toSubmit = count, reaped = 0;
    bool yielded = false;
    while (reaped < count) {
        const unsigned wanted = yielded ? count - reaped : 0;
        int submitted = int(::syscall(__NR_io_uring_enter, ring.fd, toSubmit, wanted,
                                      wanted > 0 ? IORING_ENTER_GETEVENTS : 0, nullptr, 0));
        if (submitted < 0) {
            if (errno != EINTR && errno != EAGAIN && errno != EBUSY) {
                if (toSubmit == count) {
                    delete ring_;
                    ring_ = nullptr;
                    return Submission::refused;
                }
                awaitInFlight(count - toSubmit - reaped, settle);
                delete ring_;
                ring_ = nullptr;
                return Submission::failed;
            }
            submitted = 0;  // interrupted or busy: take what completed, then go on
        }
        toSubmit -= unsigned(submitted);
        unsigned head = *ring.cqHead;
        const unsigned end = std::atomic_ref<unsigned>(*ring.cqTail).load(std::memory_order_acquire);
        for (; head != end; ++head) {
            settle(ring.cqes[head & *ring.cqMask]);
            ++reaped;
        }
        std::atomic_ref<unsigned>(*ring.cqHead).store(head, std::memory_order_release);
        if (!yielded && toSubmit == 0) {
            if (reaped < count)
                ::sched_yield();
            yielded = true;
        }
    }
    return Submission::done;
}

void StatBatch::openAndClose(std::span<const int> toClose, std::span<Open> opens)
{
    std::size_t closed = 0, opened = 0;
    // One operation alone costs one system call either way.
    while (ring_ && (ringOpens_ || opens.empty()) && toClose.size() + opens.size() - closed - opened >= 2) {
        const std::size_t room = ring_->entries;
        const auto closing = std::min(toClose.size() - closed, room);
        const auto opening = ringOpens_ ? std::min(opens.size() - opened, room - closing) : 0;
        if (closing + opening == 0
            || !openAndCloseOnRing(toClose.subspan(closed, closing), opens.subspan(opened, opening)))
            break;
        closed += closing;
        opened += opening;
    }
    for (; closed < toClose.size(); ++closed)
        ::close(toClose[closed]);
    for (; opened < opens.size(); ++opened)
        opens[opened].result = -ENOSYS;
}

// Submits the closes and the opens (at most the ring's size together) and waits for all of
// them. False, with nothing in flight, when the ring could not take them.
bool StatBatch::openAndCloseOnRing(std::span<const int> toClose, std::span<Open> opens)
{
    constexpr std::uint64_t closing = std::uint64_t(1) << 63;
    Ring& ring = *ring_;
    const auto count = unsigned(toClose.size() + opens.size());
    for (unsigned i = 0; i < count; ++i) {
        io_uring_sqe& sqe = ring.entry(i);
        if (i < toClose.size()) {
            sqe.opcode = IORING_OP_CLOSE;
            sqe.fd = toClose[i];
            sqe.user_data = closing | i;
        } else {
            const auto k = i - unsigned(toClose.size());
            Open& open = opens[k];
            open_how& how = ring.hows[k];
            how = {};
            how.flags = open.flags;
            how.resolve = open.resolve;
            sqe.opcode = IORING_OP_OPENAT2;
            sqe.fd = open.dirFd;
            sqe.addr = reinterpret_cast<std::uintptr_t>(open.relative);
            sqe.len = sizeof how;
            sqe.off = reinterpret_cast<std::uintptr_t>(&how);
            sqe.user_data = k;
            open.result = -ENOSYS;
        }
    }
    // Should the ring fail with some of them in, the closes it did not take are not done
    // again (at worst a descriptor leaks; closing by number could close another's by then),
    // and the opens it did not take are left to the caller.
    return submitAndReap(count, [&](const io_uring_cqe& cqe) {
               if (!(cqe.user_data & closing) && cqe.user_data < opens.size()) {
                   opens[cqe.user_data].result = cqe.res;
                   if (cqe.res == -EINVAL)  // a kernel whose rings do not open: ask no more
                       ringOpens_ = false;
               }
           })
        != Submission::refused;
}

// Submits one statx per name (at most the ring's size) and waits for all of them. False,
// with nothing in flight, when the ring could not take the batch.
bool StatBatch::runOnRing(Folders folders, std::span<const char* const> names, std::span<Result> results)
{
    Ring& ring = *ring_;
    const auto count = unsigned(names.size());
    for (unsigned i = 0; i < count; ++i) {
        io_uring_sqe& sqe = ring.entry(i);
        sqe.opcode = IORING_OP_STATX;
        sqe.fd = folders[i];
        sqe.addr = reinterpret_cast<std::uintptr_t>(names[i]);
        sqe.len = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_INO | STATX_NLINK | STATX_UID
                  | STATX_MTIME | STATX_ATIME | STATX_CTIME;
        sqe.statx_flags = flagsFor(names[i]);
        sqe.off = reinterpret_cast<std::uintptr_t>(&ring.buffers[i]);
        sqe.user_data = i;
        results[i] = {};
    }
    const auto submission = submitAndReap(count, [&](const io_uring_cqe& cqe) {
        const auto i = unsigned(cqe.user_data);
        if (i < count && cqe.res == 0) {
            results[i] = fromStatx(ring.buffers[i]);
        } else if (i < count) {
            // Rare (a vanished entry), or a kernel whose rings cannot stat: ask again the
            // plain way, so the answer is always lstat's.
            results[i] = statOne(folders[i], names[i]);
        }
    });
    if (submission == Submission::failed) {
        // Some were never submitted: the batch is statted the plain way.
        for (std::size_t k = 0; k < names.size(); ++k)
            results[k] = statOne(folders[k], names[k]);
    }
    return submission != Submission::refused;
}

void StatBatch::readEach(std::span<Read> reads)
{
    for (auto& read : reads)
        read.result = -ENOSYS;
    std::size_t done = 0;
    // One read alone costs one system call either way.
    while (ring_ && ringReads_ && reads.size() - done >= 2) {
        const auto count = std::min<std::size_t>(reads.size() - done, ring_->entries);
        if (!readOnRing(reads.subspan(done, count)))
            break;
        done += count;
    }
    // What the ring did not read whole goes on the plain way: after a short read from where it
    // stopped, after a failure (or none tried) from the start, so an error is pread's own.
    for (auto& read : reads) {
        if (read.result == read.count || read.result == 0)
            continue;
        std::int64_t got = read.result > 0 ? read.result : 0;
        while (got < read.count) {
            const ssize_t n = ::pread(read.fd, read.buffer + got, std::size_t(read.count - got), off_t(read.offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                got = -errno;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        read.result = got;
    }
}

// Submits the reads (at most the ring's size) and waits for all of them. False, with nothing
// in flight, when the ring could not take them.
bool StatBatch::readOnRing(std::span<Read> reads)
{
    Ring& ring = *ring_;
    const auto count = unsigned(reads.size());
    for (unsigned i = 0; i < count; ++i) {
        io_uring_sqe& sqe = ring.entry(i);
        const Read& read = reads[i];
        sqe.opcode = IORING_OP_READ;
        sqe.fd = read.fd;
        sqe.addr = reinterpret_cast<std::uintptr_t>(read.buffer);
        sqe.len = unsigned(std::min<std::int64_t>(read.count, 1 << 30));
        sqe.off = std::uint64_t(read.offset);
        sqe.rw_flags = RWF_NOWAIT;
        sqe.user_data = i;
    }
    return submitAndReap(count, [&](const io_uring_cqe& cqe) {
               if (cqe.user_data >= reads.size())
                   return;
               reads[cqe.user_data].result = cqe.res;
               if (cqe.res == -EINVAL)  // a kernel whose rings do not read: ask no more
                   ringReads_ = false;
           })
        != Submission::refused;
}

}  // namespace ormelin::platform
