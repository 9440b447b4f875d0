#include "storage/growable_region.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace ormelin::storage {

namespace {


constexpr std::size_t largePage = std::size_t(2) << 20;

}  // namespace

GrowableRegion::GrowableRegion(std::size_t maxBytes)
{
    // Address space only: PROT_NONE mappings are not charged against the commit limit.
    // Where the address space is limited, settle for a smaller reservation.
    for (std::size_t want = maxBytes; want >= (std::size_t(1) << 20); want /= 2) {
        void* p = ::mmap(nullptr, want, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            base_ = static_cast<char*>(p);
            reserved_ = want;
            // Large pages where the system offers them on request: a tree of a million
            // entries otherwise takes some fifteen thousand page faults, which cost more
            // than the walk itself on a virtual machine.
            ::madvise(base_, reserved_, MADV_HUGEPAGE);
            return;
        }
    }
}

GrowableRegion::~GrowableRegion()
{
    if (base_)
        ::munmap(base_, reserved_);
}

std::size_t GrowableRegion::allocate(std::size_t bytes)
{
    const std::size_t offset = used_.fetch_add(bytes, std::memory_order_relaxed);
    const std::size_t end = offset + bytes;
    if (end > reserved_ || end < offset)
        return npos;
    if (end > committed_.load(std::memory_order_acquire)) {
        std::lock_guard lock(growMutex_);
        std::size_t committed = committed_.load(std::memory_order_relaxed);
        if (end > committed) {
            std::size_t grow = std::max({end - committed, committed / 4, std::size_t(1) << 20});
            // Whole large pages: a large page is only used where all of it is writable when
            // it is first touched.
            grow = (grow + largePage - 1) / largePage * largePage;
            grow = std::min(grow, reserved_ - committed);
            if (::mprotect(base_ + committed, grow, PROT_READ | PROT_WRITE) != 0)
                return npos;
            committed_.store(committed + grow, std::memory_order_release);
        }
    }
    return offset;
}

std::size_t GrowableRegion::size() const
{
    return std::min(used_.load(std::memory_order_acquire), committed_.load(std::memory_order_acquire));
}

}  // namespace ormelin::storage
