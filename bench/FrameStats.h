#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <vector>

// What the frame benchmarks share: percentiles of a sample, the process's resident memory, and
// letting the event loop run for a while between samples.
namespace swivra::bench {

// The value at fraction `p` (0 … 1) of the sorted sample; 0 for an empty one.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// VmRSS of this process in kilobytes; -1 when unknown.
inline long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

inline double residentMegabytes()
{
    return double(residentKilobytes()) / 1024.0;
}

// Runs the event loop for `ms` milliseconds (animations, posted work, frames).
inline void drainEvents(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace swivra::bench
