#include "storage/growable_region.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace ormelin::storage {

namespace {

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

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
            grow = (grow + pageSize() - 1) / pageSize() * pageSize();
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
