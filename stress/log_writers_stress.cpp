// stress log-two-writers: two processes write one application's log as fast as they can with the
// smallest size limit. Within the kept files no entry may be missing, each writer's newest entry
// must be there, the rotation numbering may have no gaps, and no file may pass the limit by more
// than the entries being written as it reached it.
//
//     log_writers_stress [LINES_PER_WRITER]        (default 25000)

#include "StressVerdict.h"
#include "kit/logging/QuorAppLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace swivra;

namespace {

constexpr quint64 limit = 4096;
constexpr int keptFiles = 50;

QuorAppLogger::Options options(const QString &directory)
{
    return { .appName = QStringLiteral("Stress Writers"),
        .directory = directory,
        .maxFileBytes = limit,
        .maxRotatedFiles = keptFiles,
        .versionProvider = [] {
            return QuorAppVersion { QStringLiteral("1.0.0"), QStringLiteral("1") };
        } };
}

} // namespace

int main(int argc, char **argv)
{
    const int perWriter = argc > 1 ? std::atoi(argv[1]) : 25000;
    StressVerdicts verdicts;
    StressStopwatch stopwatch;
    QLoggingCategory::setFilterRules(QStringLiteral("com.calderra.*=false"));
    QTemporaryDir folder;
    const QString directory = folder.filePath(QStringLiteral("logs"));

    int gate[2];
    if (::pipe(gate) != 0)
        return 2;
    std::vector<pid_t> writers;
    for (const char *name : { "A", "B" }) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            [[maybe_unused]] const auto opened = ::read(gate[0], &byte, 1); // returns when the gate closes
            QuorAppLogger logger(options(directory));
            for (int i = 0; i < perWriter; ++i)
                logger.info(QString::fromLatin1(name) + u':' + QString::number(i) + u':' + QString(i % 97, u'p'),
                    QStringLiteral("stress"));
            ::_exit(0);
        }
        writers.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]); // both start now
    bool writersOk = true;
    for (const pid_t writer : writers) {
        int status = 0;
        ::waitpid(writer, &status, 0);
        writersOk = writersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const qint64 writeMs = stopwatch.ms();

    const QuorAppLogger reader(options(directory));
    int gaps = 0;
    int oversized = 0;
    int damaged = 0;
    QStringList paths;
    for (int k = keptFiles; k >= 1; --k) {
        if (QFileInfo::exists(reader.rotatedFilePath(k)))
            paths.append(reader.rotatedFilePath(k));
        else
            ++gaps;
    }
    paths.append(reader.currentLogFilePath);
    gaps += QFileInfo::exists(reader.rotatedFilePath(keptFiles + 1)) ? 1 : 0;
    std::map<QString, QList<int>> written;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        QList<QByteArray> lines = content.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        qsizetype longest = 0;
        for (const QByteArray &line : std::as_const(lines)) {
            longest = std::max(longest, line.size() + 1);
            const auto entry = QuorLogEntry::fromLine(line);
            const QStringList parts = entry ? entry->message.split(u':') : QStringList();
            if (parts.size() != 3) {
                ++damaged;
                continue;
            }
            written[parts[0]].append(parts[1].toInt());
        }
        // Two writers may each have been writing one entry as the file reached the limit.
        if (!lines.isEmpty() && quint64(content.size() - lines.last().size() - 1) > limit + quint64(longest))
            ++oversized;
    }
    int kept = 0;
    int lost = 0;
    int outOfOrder = 0;
    int newestMissing = 0;
    for (const auto &[name, numbers] : written) {
        kept += int(numbers.size());
        // The kept entries of a writer run from its oldest kept one to its last, every one.
        lost += (perWriter - numbers.first()) - int(numbers.size());
        for (qsizetype i = 1; i < numbers.size(); ++i)
            outOfOrder += numbers[i] <= numbers[i - 1] ? 1 : 0;
        newestMissing += numbers.last() == perWriter - 1 ? 0 : 1;
    }
    const bool ok = writersOk && !written.empty() && lost == 0 && gaps == 0 && oversized == 0 && damaged == 0
        && outOfOrder == 0 && newestMissing == 0;
    verdicts.report("log-two-writers", ok,
        QStringLiteral("%1 lines, %2 kept, %3 lost, %4 gaps in the numbering, %5 oversized files, %6 damaged lines, "
                       "%7 out of order, %8 writers without their newest line, %9 ms")
            .arg(2 * perWriter)
            .arg(kept)
            .arg(lost)
            .arg(gaps)
            .arg(oversized)
            .arg(damaged)
            .arg(outOfOrder)
            .arg(newestMissing)
            .arg(writeMs));
    return verdicts.exitCode();
}
