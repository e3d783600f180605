// stress save-killed: a child process saves the settings and the recency state again and again,
// alternating between two versions of each, and is killed with SIGKILL at a random point. Every
// read of the files, while the child runs and after each kill, must be one of the two versions,
// whole; temporary files that a killed save may leave behind must be gone after the next save.
//
//     save_killed_stress [KILLS]        (default 10000)

#include "StressVerdict.h"
#include "core/config/TabConfigStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace swivra;

namespace {

[[noreturn]] void saveForever(
    const TabConfigStore &store, const SwivraConfig (&configs)[2], const TabMRUState (&states)[2], int progress)
{
    for (unsigned n = 0;; ++n) {
        store.saveConfig(configs[n % 2]);
        store.saveMRU(states[n % 2]);
        if (::write(progress, "x", 1) != 1)
            ::_exit(0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 10000;
    StressVerdicts verdicts;
    StressStopwatch stopwatch;
    ::signal(SIGPIPE, SIG_IGN);

    QTemporaryDir folder;
    const TabConfigStore store(folder.path());
    SwivraConfig configs[2] = { SwivraConfig::defaultConfig(), SwivraConfig::defaultConfig() };
    configs[0].dockHoverDelayMs = 420;
    configs[1].dockHoverDelayMs = 610;
    TabMRUState states[2];
    for (int i = 0; i < 400; ++i) {
        // Large enough that a write takes several system calls.
        configs[1].excludedBundleIDs.append(QStringLiteral("com.example.application-number-%1").arg(i));
        states[i % 2].windowIDs.append(QStringLiteral("cg-%1").arg(i));
    }
    states[0].appPIDs = { 1, 2 };
    states[1].appPIDs = { 3 };
    if (!store.saveConfig(configs[0]) || !store.saveMRU(states[0])) {
        verdicts.report("save-killed", false, QStringLiteral("the first save failed"));
        return verdicts.exitCode();
    }

    const auto readWhole = [&](int &torn) {
        QFile configFile(store.configFile());
        QFile mruFile(store.mruFile());
        const auto config
            = configFile.open(QIODevice::ReadOnly) ? TabConfigStore::decodeConfig(configFile.readAll()) : std::nullopt;
        const auto state
            = mruFile.open(QIODevice::ReadOnly) ? TabConfigStore::decodeMRU(mruFile.readAll()) : std::nullopt;
        if (!config || (*config != configs[0] && *config != configs[1]))
            ++torn;
        if (!state || (state->limited() != states[0].limited() && state->limited() != states[1].limited()))
            ++torn;
    };
    const QRegularExpression temporary(QStringLiteral(R"(^(config|mru)\.json\.[A-Za-z0-9]{6}$)"));
    const auto temporaries = [&] {
        int count = 0;
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
            count += temporary.match(name).hasMatch() ? 1 : 0;
        return count;
    };

    std::mt19937 random(20261213);
    int reads = 0;
    int torn = 0;
    int leftBehind = 0;
    int planted = 0;
    int notCleaned = 0;
    for (int k = 0; k < kills; ++k) {
        // Now and then, what a killed save leaves where files cannot be made unnamed.
        const bool plant = k % 50 == 0;
        if (plant) {
            QFile stale(folder.filePath(QStringLiteral("config.json.Stale%1").arg(k % 10)));
            stale.open(QIODevice::WriteOnly);
            stale.write("{\"half");
            ++planted;
        }
        int progress[2];
        if (::pipe(progress) != 0) {
            verdicts.report("save-killed", false, QStringLiteral("no pipe"));
            return verdicts.exitCode();
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(progress[0]);
            saveForever(store, configs, states, progress[1]);
        }
        ::close(progress[1]);
        // Let it finish 0-2 saves, reading while it writes, then kill it somewhere in the next.
        const int saves = int(random() % 3);
        char byte;
        for (int s = 0; s < saves && ::read(progress[0], &byte, 1) == 1; ++s) {
            readWhole(torn);
            ++reads;
        }
        for (unsigned spin = unsigned(random() % 400000); spin > 0; --spin)
            std::atomic_signal_fence(std::memory_order_seq_cst); // kept: a busy wait of random length
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);
        readWhole(torn);
        ++reads;
        leftBehind += temporaries();
        if (plant && saves > 0 && QFile::exists(folder.filePath(QStringLiteral("config.json.Stale%1").arg(k % 10))))
            ++notCleaned;
    }
    // One more save cleans up whatever the kills left.
    store.saveConfig(configs[0]);
    store.saveMRU(states[0]);
    const int remaining = temporaries();
    verdicts.report("save-killed", torn == 0 && remaining == 0 && notCleaned == 0,
        QStringLiteral("%1 kills, %2 reads, %3 torn, %4 temporaries seen after kills, %5 of %6 planted not cleaned, "
                       "%7 left at the end, %8 ms")
            .arg(kills)
            .arg(reads)
            .arg(torn)
            .arg(leftBehind)
            .arg(notCleaned)
            .arg(planted)
            .arg(remaining)
            .arg(stopwatch.ms()));
    return verdicts.exitCode();
}
