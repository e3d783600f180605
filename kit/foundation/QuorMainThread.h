#pragma once

#include <QCoreApplication>
#include <QThread>

namespace swivra {

// "Main thread only" made checkable: debug builds stop at the first call from another thread;
// release builds compile the check away. Before the application object exists there is no main
// thread to compare with, and nothing is checked.
inline bool quorIsOnMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

#define QUOR_ASSERT_MAIN_THREAD() Q_ASSERT_X(::swivra::quorIsOnMainThread(), Q_FUNC_INFO, "called off the main thread")

} // namespace swivra
