#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace ormelin::advisor {

// How to start one outside program. Every string is passed to the program as the bytes
// it holds: nothing is quoted, escaped or re-encoded.
struct SpawnRequest {
    std::filesystem::path program;        // run exactly this file; PATH is not searched
    std::vector<std::string> arguments;   // after argv[0], which is the program path
    std::optional<std::vector<std::string>> environment;  // "NAME=value"; absent: inherited
    bool captureStandardError = true;     // else standard error goes to the null device
};

// A started child. Standard input is the null device; the child leads a process group of
// its own so it can be ended together with whatever it starts. The descriptors are the
// reading ends (non-blocking, close-on-exec) and belong to the caller, as does reaping.
struct SpawnedProcess {
    pid_t pid = -1;
    int standardOutput = -1;
    int standardError = -1;  // -1 when not captured
    int pidfd = -1;          // readable once the child has ended; -1 where the kernel has none
};

// Starts the program. Returns nothing and sets error when it cannot be started (missing
// file, no permission to run it, an argument too long for the kernel).
std::optional<SpawnedProcess> spawnProcess(const SpawnRequest& request, std::error_code& error);

// Sends a signal to the child's process group, or to the child alone when it has left
// the group. The caller makes sure the child has not been reaped yet.
void signalProcessGroup(pid_t pid, int signal);

// The current process environment as "NAME=value" entries.
std::vector<std::string> processEnvironment();

}  // namespace ormelin::advisor
