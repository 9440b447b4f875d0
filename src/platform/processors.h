#pragma once

namespace ormelin::platform {

// The processors this process may run on: those of its affinity mask (as `taskset` or a
// container's cpuset leaves it), at least 1. std::thread::hardware_concurrency counts every
// online processor instead, so a process pinned to two of eight would start eight threads.
int usableProcessorCount();

// Sizes Qt's shared thread pool (QThreadPool::globalInstance) for this application: a
// thread per usable processor, and room besides for the long jobs that wait there (a scan
// waiting for its scanners, an inspection, a Stash or apps scan). The pool's own default,
// one thread per processor, fills up with those on a small machine, and Qt's painter then
// waits for a free thread before it fills an area, so the window would stop drawing until
// a scan ends. Call once at start.
void sizeSharedThreadPool();

}  // namespace ormelin::platform
