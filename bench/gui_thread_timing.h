#pragma once

// What the window's benchmarks measure on the GUI thread: its processor time, how long it
// is held at a stretch, and the program's peak memory.
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace ormelin::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Processor time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Processor time of the whole process (every thread), in milliseconds.
inline double processCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The peak resident set of this process in MB (VmHWM), 0 when unreadable.
inline double peakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The longest gap between the ticks of a 1 ms timer on the GUI thread: how long the thread
// was held at a stretch (the tick's own resolution included), by its own work or by waiting
// for a processor; and the most processor time the thread spent between two ticks, which
// is its own work alone.
class Heartbeat {
public:
    Heartbeat()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest_ = {};
        longestBusy_ = 0;
        last_ = Clock::now();
        lastCpu_ = threadCpuMs();
        timer_.start();
    }
    // Counts the time since the last tick too.
    void stop()
    {
        if (!timer_.isActive())
            return;
        tick();
        timer_.stop();
    }
    Clock::duration longest() const { return longest_; }
    double longestBusyMs() const { return longestBusy_; }

private:
    void tick()
    {
        const auto now = Clock::now();
        const double cpu = threadCpuMs();
        longest_ = std::max(longest_, now - last_);
        longestBusy_ = std::max(longestBusy_, cpu - lastCpu_);
        last_ = now;
        lastCpu_ = cpu;
    }

    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
    double lastCpu_ = 0;
    double longestBusy_ = 0;
};

}  // namespace ormelin::bench
