#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

namespace ormelin::storage {

// A block of memory that many threads fill at once by reserving ranges, without locks on the
// common path and without ever moving what is already there. Address space is reserved up
// front; pages are committed as the block grows, so an unused reservation costs nothing.
class GrowableRegion {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit GrowableRegion(std::size_t maxBytes);
    ~GrowableRegion();
    GrowableRegion(const GrowableRegion&) = delete;
    GrowableRegion& operator=(const GrowableRegion&) = delete;

    // Offset of `bytes` new zeroed bytes, or npos when the reservation is exhausted.
    // Safe to call from several threads.
    std::size_t allocate(std::size_t bytes);

    char* data() const { return base_; }
    // Bytes handed out so far (all readable once the writers are done).
    std::size_t size() const;
    std::size_t capacity() const { return reserved_; }

private:
    char* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::atomic<std::size_t> used_{0};
    std::atomic<std::size_t> committed_{0};
    std::mutex growMutex_;
};

}  // namespace ormelin::storage
