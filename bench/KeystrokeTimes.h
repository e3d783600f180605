#pragma once

// Per-keystroke timing for the typing benchmarks: each keystroke measured by the wall clock and by
// the thread's CPU time, reported as percentiles.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace KeystrokeBench {

// Microseconds of the calling thread's CPU time: unlike the wall clock, not inflated while the
// thread waits for a CPU on a loaded machine.
inline double threadCpuMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// One keystroke's cost, measured both ways.
struct KeystrokeTimes
{
    std::vector<double> wall;
    std::vector<double> cpu;

    template<typename Work> void measure(Work work)
    {
        const double cpuStart = threadCpuMicroseconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        cpu.push_back(threadCpuMicroseconds() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
};

// Per-keystroke times in microseconds as counters: median, 95th and 99th percentile and the
// maximum, of the wall clock and of the thread's CPU time.
inline void reportKeystrokes(benchmark::State &state, KeystrokeTimes &times)
{
    for (auto [name, microseconds] : { std::pair { "", &times.wall }, std::pair { "cpu_", &times.cpu } }) {
        if (microseconds->empty())
            continue;
        std::sort(microseconds->begin(), microseconds->end());
        const auto at = [&](double fraction) {
            return (*microseconds)[std::min(microseconds->size() - 1, size_t(fraction * double(microseconds->size())))];
        };
        const std::string prefix = name;
        state.counters[prefix + "p50_us"] = at(0.5);
        state.counters[prefix + "p95_us"] = at(0.95);
        state.counters[prefix + "p99_us"] = at(0.99);
        state.counters[prefix + "max_us"] = microseconds->back();
    }
}

} // namespace KeystrokeBench
