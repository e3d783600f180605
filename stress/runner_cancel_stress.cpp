// Cancels runs of the process runner at every moment a run has: before it starts, while the tool
// launches, once it has spoken; with tools that end on SIGTERM, ignore it, or leave a helper behind
// that ignores it. Every run must answer `cancelled` in bounded time and nothing the tools started
// may be left running. Prints one verdict line; exits 1 on any failure.

#include "kit/system/QuorProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <random>
#include <thread>
#include <vector>

using namespace swivra;

namespace {

using namespace std::chrono_literals;

const char16_t *const scripts[] = {
    // Ends on SIGTERM, with a helper that does too.
    u"sleep 300 & echo ready; wait",
    // Ignores SIGTERM, and so does its helper (the disposition is inherited).
    u"trap '' TERM; sleep 300 & echo ready; while :; do wait; done",
    // Ends on SIGTERM; its helper ignores it and would outlive it.
    u"(trap '' TERM; exec sleep 300) & echo ready; wait",
};

enum class Moment { beforeStart, soonAfterStart, onFirstOutput };

// Processes of this user that carry `token` in their environment and have not exited.
int survivors(const QByteArray &token)
{
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile environ(u"/proc/" + entry + u"/environ");
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().contains(token))
            continue;
        QFile stat(u"/proc/" + entry + u"/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z')
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("SWIVRA_STRESS_RUNS") > 0
        ? qEnvironmentVariableIntValue("SWIVRA_STRESS_RUNS")
        : 2000;
    constexpr int threads = 4;
    const auto cap = 300s;
    const QByteArray token = "SWIVRA_STRESS_TOKEN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const QString tokenValue = QString::fromLatin1(token.mid(token.indexOf('=') + 1));

    std::atomic<int> next = 0;
    std::atomic<int> wrongOutcomes = 0;
    std::atomic<int> completed = 0;
    const auto started = std::chrono::steady_clock::now();
    auto worker = [&](unsigned seed) {
        std::mt19937 random(seed);
        for (int run = next++; run < runs; run = next++) {
            if (std::chrono::steady_clock::now() - started > cap)
                return;
            const auto moment = Moment(run % 3);
            QuorProcessRunner::Parameters parameters;
            parameters.executable = QStringLiteral("/bin/sh");
            parameters.arguments = { QStringLiteral("-c"), QString::fromUtf16(scripts[(run / 3) % 3]) };
            parameters.environment = QHash<QString, QString> { { QStringLiteral("SWIVRA_STRESS_TOKEN"), tokenValue } };
            parameters.cancellation = std::make_shared<QuorProcessCancellation>();
            parameters.cancelGracePeriod = 20ms;
            std::thread canceller;
            if (moment == Moment::beforeStart) {
                parameters.cancellation->cancel();
            } else if (moment == Moment::soonAfterStart) {
                const auto delay = std::chrono::microseconds(random() % 3000);
                canceller = std::thread([cancellation = parameters.cancellation, delay] {
                    std::this_thread::sleep_for(delay);
                    cancellation->cancel();
                });
            } else {
                parameters.onOutput
                    = [cancellation = parameters.cancellation](const QString &) { cancellation->cancel(); };
            }
            const auto result = QuorProcessRunner::run(parameters);
            if (canceller.joinable())
                canceller.join();
            if (result.hasValue() || result.error().kind != QuorProcessError::Kind::cancelled)
                ++wrongOutcomes;
            ++completed;
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(worker, unsigned(i + 1));
    for (auto &thread : pool)
        thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int finished = completed;

    // Killed helpers are reparented and reaped by someone else; give that a moment.
    int orphans = survivors(token);
    for (int attempt = 0; orphans > 0 && attempt < 50; ++attempt) {
        std::this_thread::sleep_for(100ms);
        orphans = survivors(token);
    }
    const bool ok = finished == runs && wrongOutcomes == 0 && orphans == 0;
    std::printf("stress runner-cancel-storm: %s (%d runs in %.1f s, %d not cancelled, %d orphans)\n",
        ok ? "ok" : "FAILED", finished, seconds, int(wrongOutcomes), orphans);
    return ok ? 0 : 1;
}
