#pragma once

namespace ormelin::platform {

// The processors this process may run on: those of its affinity mask (as `taskset` or a
// container's cpuset leaves it), at least 1. std::thread::hardware_concurrency counts every
// online processor instead, so a process pinned to two of eight would start eight threads.
int usableProcessorCount();

}  // namespace ormelin::platform
