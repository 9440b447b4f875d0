/*
 * Checks that usableProcessorCount equals the number of processors in the calling thread's
 * affinity mask. The mask is first read with sched_getaffinity and compared with the count. A
 * worker thread then narrows its own mask to the first one or two allowed processors and checks
 * that the count follows. Cases needing more processors than the machine allows are skipped.
 */
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>
#include <vector>

namespace ormelin::platform {
namespace {

// The count follows the calling thread's affinity mask, as `taskset` sets it for a process.
TEST(Processors, CountsOnlyTheProcessorsOfTheAffinityMask)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    // Pid 0 reads the mask of the calling thread.
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all))
            allowed.push_back(cpu);
    }
    EXPECT_EQ(usableProcessorCount(), int(allowed.size()));

    for (std::size_t pinned : {std::size_t(1), std::size_t(2)}) {
        if (pinned > allowed.size())
            continue;
        SCOPED_TRACE(pinned);
        int seen = 0;
        // The narrowing is done in a separate thread, so the main thread's mask, and any later
        // test, keeps every allowed processor.
        std::thread worker([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < pinned; ++i)
                CPU_SET(allowed[i], &some);
            // If sched_setaffinity fails, seen stays 0 and the expectation below fails rather than
            // passing unchecked.
            if (::sched_setaffinity(0, sizeof some, &some) == 0)
                seen = usableProcessorCount();
        });
        // Joining before the check makes the worker's write to seen visible to this thread.
        worker.join();
        EXPECT_EQ(seen, int(pinned));
    }
}

}  // namespace
}  // namespace ormelin::platform
