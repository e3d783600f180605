// stress fifo-swaps: while the settings, the recency file, a translation pack and the runtime log
// are loaded, read back and written in a loop, another thread keeps swapping each of them for a
// FIFO and back. Nothing may wait on a FIFO: every load gives the stored values or the defaults,
// and the loop finishes (`make stress` stops a case that hangs).
//
//     fifo_swaps_stress [ROUNDS]        (default 20000)

#include "StressVerdict.h"
#include "core/config/TabConfigStore.h"
#include "kit/localization/QuorLocalizationPack.h"
#include "kit/localization/QuorLocalizationStore.h"
#include "kit/logging/QuorAppLogger.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace swivra;

namespace {

// Keeps swapping `target` between a regular file holding `bytes` and a FIFO.
struct Swapped
{
    QByteArray target;
    QByteArray regular;
    QByteArray pipe;
    QByteArray staging;
};

Swapped prepare(const QString &target, const QByteArray &bytes)
{
    const Swapped swapped { QFile::encodeName(target), QFile::encodeName(target + u".regular-copy"),
        QFile::encodeName(target + u".pipe-copy"), QFile::encodeName(target + u".staging") };
    QFile file(QFile::decodeName(swapped.regular));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    ::mkfifo(swapped.pipe.constData(), 0600);
    return swapped;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
    StressVerdicts verdicts;
    StressStopwatch stopwatch;
    QLoggingCategory::setFilterRules(QStringLiteral("quor.localization.packs=false\ncom.calderra.*=false"));
    QTemporaryDir folder;

    const TabConfigStore store(folder.filePath(QStringLiteral("config")));
    SwivraConfig config = SwivraConfig::defaultConfig();
    config.dockHoverDelayMs = 480;
    const TabMRUState state { { QStringLiteral("cg-7") }, { 7 } };
    store.saveConfig(config);
    store.saveMRU(state);

    const QString packs = folder.filePath(QStringLiteral("packs"));
    QDir().mkpath(packs);
    const QByteArray pack = quorLocalizationPackToJson(
        { .code = QStringLiteral("de"), .strings = { { QStringLiteral("Close"), QStringLiteral("Schließen") } } });

    QuorAppLogger logger({ .appName = QStringLiteral("Fifo Stress"),
        .directory = folder.filePath(QStringLiteral("logs")),
        .versionProvider = [] {
            return QuorAppVersion { QStringLiteral("1"), QStringLiteral("1") };
        } });
    logger.info(QStringLiteral("first"), QStringLiteral("stress"));
    QFile logFile(logger.currentLogFilePath);
    logFile.open(QIODevice::ReadOnly);
    const QByteArray logBytes = logFile.readAll();
    logFile.close();

    const Swapped swapped[] = {
        prepare(store.configFile(),
            [&] {
                QFile f(store.configFile());
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }()),
        prepare(store.mruFile(), TabConfigStore::encodeMRU(state)),
        prepare(packs + u"/de.json", pack),
        prepare(logger.currentLogFilePath, logBytes),
    };

    std::atomic<bool> done = false;
    std::atomic<long> swaps = 0;
    std::thread swapper([&] {
        while (!done) {
            for (const Swapped &s : swapped) {
                for (const QByteArray &source : { s.pipe, s.regular }) {
                    ::unlink(s.staging.constData());
                    ::link(source.constData(), s.staging.constData());
                    ::rename(s.staging.constData(), s.target.constData());
                }
            }
            ++swaps;
        }
    });

    // Log writes into the swapped file are expected to fail now and then; their reports would
    // only clutter the verdict.
    std::fflush(stderr);
    FILE *quiet = std::freopen("/dev/null", "w", stderr);
    int wrong = 0;
    int defaults = 0;
    QuorLocalizationStore translations({ packs });
    for (int round = 0; round < rounds; ++round) {
        const SwivraConfig loaded = store.loadConfig();
        wrong += (loaded == config || loaded == SwivraConfig::defaultConfig()) ? 0 : 1;
        defaults += loaded == config ? 0 : 1;
        const TabMRUState recency = store.loadMRU();
        wrong += (recency == state || recency == TabMRUState()) ? 0 : 1;
        translations.reloadCatalogs();
        const QString close = translations.resolve(std::nullopt, QStringLiteral("Close"), QString(), QuorLanguage::de);
        wrong += (close == u"Schließen" || close == u"Close") ? 0 : 1;
        logger.info(QStringLiteral("round %1").arg(round), QStringLiteral("stress"));
        const auto entries = logger.recentEntries(5, QuorLogLevel::debug);
        for (const QuorLogEntry &entry : entries)
            wrong += entry.category == u"stress" ? 0 : 1;
    }
    done = true;
    swapper.join();
    if (quiet)
        std::fclose(quiet);
    verdicts.report("fifo-swaps", wrong == 0,
        QStringLiteral("%1 rounds of loads, lookups, writes and read-backs against %2 swaps, %3 loads fell back to "
                       "defaults, %4 wrong, %5 ms")
            .arg(rounds)
            .arg(swaps.load())
            .arg(defaults)
            .arg(wrong)
            .arg(stopwatch.ms()));
    return verdicts.exitCode();
}
