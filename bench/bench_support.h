#pragma once

// Pieces the benchmarks share: a fixture environment, waiting on the event loop, and a main
// that runs the registered benchmarks with Qt in place.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include <unistd.h>

#include <filesystem>

#include "platform/environment.h"

namespace ormelin::bench {

// Home, system root, /proc and /sys in folders below `base` (the /proc folder is made).
inline platform::Environment fixtureEnvironment(const std::filesystem::path& base)
{
    platform::Environment environment;
    environment.home = base / "home";
    environment.systemRoot = base / "root";
    environment.procRoot = base / "proc";
    environment.sysRoot = base / "sys";
    environment.dataHome = environment.home / ".local/share";
    environment.configHome = environment.home / ".config";
    environment.mountsFile = environment.procRoot / "self/mounts";
    environment.userId = ::getuid();
    environment.preferredLanguages = {"en"};
    std::filesystem::create_directories(environment.procRoot);
    return environment;
}

// Runs the event loop until done() holds.
template <typename Done>
void spinUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The body of a benchmark program's main.
inline int runBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}

}  // namespace ormelin::bench
