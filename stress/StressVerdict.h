#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <sys/resource.h>

// The one-line verdict of a stress case, and the exit status of the program.
class StressVerdicts
{
public:
    void report(const char *name, bool ok, const QString &detail)
    {
        std::printf("stress %s: %s (%s)\n", name, ok ? "ok" : "FAILED", qPrintable(detail));
        std::fflush(stdout);
        failed = failed || !ok;
    }
    int exitCode() const { return failed ? 1 : 0; }

private:
    bool failed = false;
};

// Milliseconds since construction, for the verdicts (never a pass or fail criterion on its own
// unless a case says so).
class StressStopwatch
{
public:
    StressStopwatch() { timer.start(); }
    qint64 ms() const { return timer.elapsed(); }

private:
    QElapsedTimer timer;
};

// The process's peak resident memory so far, in kilobytes.
inline long stressPeakKilobytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
