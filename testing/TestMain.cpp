#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Under the sanitizers, leaks are looked for, and those that Qt and the system libraries keep for
// the life of the process are left out. Set here rather than in each test's environment, so that
// they hold however a test program is started; ASAN_OPTIONS and LSAN_OPTIONS still add to them or
// override them (the tests of the views name a longer list).
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=1";
}

extern "C" const char *__lsan_default_options()
{
    return "suppressions=" SWIVRA_LSAN_SUPPRESSIONS;
}

int main(int argc, char **argv)
{
    // Tests never touch the user's real configuration, logs or defaults.
    QStandardPaths::setTestModeEnabled(true);
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
