#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

// Runs the calling thread's event loop until `condition` holds or `cap` has passed; answers
// whether it holds. For waiting on real I/O (sockets, other threads), never on timed behaviour.
inline bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds cap = std::chrono::seconds(20))
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.hasExpired(cap.count()))
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
