#include "platform/processors.h"

#include <QThreadPool>

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

namespace ormelin::platform {

int usableProcessorCount()
{
    // The mask may be wider than cpu_set_t on machines with many processors: grow until the
    // kernel accepts it.
    for (std::size_t bits = 1024; bits <= (std::size_t(1) << 20); bits *= 2) {
        std::vector<cpu_set_t> mask((bits + 8 * sizeof(cpu_set_t) - 1) / (8 * sizeof(cpu_set_t)));
        const std::size_t bytes = mask.size() * sizeof(cpu_set_t);
        if (::sched_getaffinity(0, bytes, mask.data()) == 0)
            return std::max(1, CPU_COUNT_S(bytes, mask.data()));
        if (errno != EINVAL)
            break;
    }
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void sizeSharedThreadPool()
{
    constexpr int longJobs = 6;
    QThreadPool::globalInstance()->setMaxThreadCount(usableProcessorCount() + longJobs);
}

}  // namespace ormelin::platform
