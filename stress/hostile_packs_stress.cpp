// stress hostile-packs: translation packs shaped to cost the most time or memory. Each case runs
// in a child process of its own so that its peak memory is its own, and must stay within a time
// and a memory bound far below what such a pack would cost if it were taken at face value.

#include "StressVerdict.h"
#include "kit/localization/QuorLocalizationPack.h"
#include "kit/localization/QuorLocalizationPackFile.h"
#include "kit/localization/QuorLocalizationStore.h"
#include "kit/localization/lzfse/LzfseDecoder.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace swivra;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(SWIVRA_SHARED_DIR "/fixtures/lzfse/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stream of the repetitive fixture's one block, `copies` times: about 344 kB each when decoded.
QByteArray repeatedStream(int copies)
{
    const QByteArray repetitive = fixture("repetitive.lzfse");
    return repetitive.first(repetitive.size() - 4).repeated(copies) + "bvx$";
}

struct Outcome
{
    bool ok = false;
    QString detail;
};

struct Case
{
    const char *name;
    qint64 maxMs;
    long maxExtraMegabytes;
    std::function<Outcome(const QString &folder)> run;
};

QuorLocalizationLocations nowhere(const QString &folder)
{
    return { .applicationSupportDirectory = folder + u"/support", .resourceDirectory = {}, .developmentDirectory = {} };
}

// Writes `pack` as the German pack of a folder and answers one lookup of `en` through a store.
QString lookUp(const QString &folder, const QString &file, const QByteArray &pack, const QString &en)
{
    QDir().mkpath(folder + u"/packs");
    QFile out(folder + u"/packs/" + file);
    out.open(QIODevice::WriteOnly);
    out.write(pack);
    out.close();
    QuorLocalizationStore store({ folder + u"/packs" }, nowhere(folder));
    return store.resolve(std::nullopt, en, QString(), QuorLanguage::de);
}

QByteArray templatesPack(const QHash<QString, QString> &templates)
{
    return quorLocalizationPackToJson({ .code = QStringLiteral("de"), .templates = templates });
}

const Case cases[] = {
    { "pack-brace-run", 1000, 64,
        [](const QString &folder) {
            // Every "{" of the target before one "}".
            const QString target = QString(320000, u'{') + u"}{0}";
            const QString result = lookUp(folder, QStringLiteral("de.json"),
                templatesPack({ { QStringLiteral("Hel{0}"), target } }), QStringLiteral("Hello"));
            return Outcome { result == u"Hello", QStringLiteral("320000 braces, a five-character text") };
        } },
    { "pack-placeholder-flood", 1000, 64,
        [](const QString &folder) {
            const QString target = QStringLiteral("{0}").repeated(600000);
            const QString en = QStringLiteral("Flood ") + QString(1018, u'x');
            const QString result = lookUp(
                folder, QStringLiteral("de.json"), templatesPack({ { QStringLiteral("Flood {0}"), target } }), en);
            return Outcome { result == en, QStringLiteral("600000 placeholders, a 1 kB text") };
        } },
    { "pack-one-bucket", 3000, 128,
        [](const QString &folder) {
            // As many templates as a pack can hold, all in one bucket, none matching.
            // The one that matches sorts first and is the heaviest, so it is among those kept.
            QByteArray pack = "{\"templates\": {\"Aaa{0}!!!!!!!!!!!!\": \"x{0}\"";
            for (int i = 0; pack.size() < QuorLocalizationPackFile::maximumBytes - 64; ++i)
                pack += ", \"Aaa{0}" + QByteArray::number(i) + "\": \"y{0}\"";
            pack += "}}";
            QDir().mkpath(folder + u"/packs");
            QFile out(folder + u"/packs/de.json");
            out.open(QIODevice::WriteOnly);
            out.write(pack);
            out.close();
            QuorLocalizationStore store({ folder + u"/packs" }, nowhere(folder));
            bool ok = true;
            for (int i = 0; i < 2000; ++i)
                ok = ok
                    && store.resolve(std::nullopt, QStringLiteral("Aaa text"), QString(), QuorLanguage::de)
                        == u"Aaa text";
            ok = ok
                && store.resolve(std::nullopt, QStringLiteral("Aaa-!!!!!!!!!!!!"), QString(), QuorLanguage::de)
                    == u"x-";
            return Outcome { ok, QStringLiteral("a %1 kB pack of templates, 2000 lookups").arg(pack.size() / 1024) };
        } },
    { "pack-oversized", 2000, 96,
        [](const QString &folder) {
            QByteArray pack = "{\"strings\": {\"Close\": \"Schließen\"";
            for (int i = 0; pack.size() < 34 * 1000 * 1000; ++i)
                pack += ", \"Generated text number " + QByteArray::number(i) + "\": \"Erzeugter Text\"";
            pack += "}}";
            const QString result = lookUp(folder, QStringLiteral("de.json"), pack, QStringLiteral("Close"));
            return Outcome { result == u"Close", QStringLiteral("a 34 MB pack is refused") };
        } },
    { "pack-lzfse-bomb", 3000, 96,
        [](const QString &folder) {
            // Decodes to about 100 MB: refused as it passes the pack limit.
            const QString result
                = lookUp(folder, QStringLiteral("de.json.lzfse"), repeatedStream(300), QStringLiteral("Close"));
            return Outcome { result == u"Close", QStringLiteral("a stream of about 100 MB decoded") };
        } },
    { "lzfse-exact-growth", 5000, 64 + 8 + 24,
        [](const QString &) {
            // 51 MB under the 64 MiB limit: at most the limit is ever held, and the result holds
            // its bytes and no more. (Peak: the 4 MB input, the output, the decoder's tables.)
            const QByteArray stream = repeatedStream(150);
            const auto decoded = lzfseDecode(stream, 64 * 1024 * 1024);
            const bool ok = decoded && decoded->size() == 150 * 344000 && decoded->capacity() == decoded->size();
            return Outcome { ok,
                QStringLiteral("%1 bytes decoded, capacity %2")
                    .arg(decoded ? decoded->size() : -1)
                    .arg(decoded ? decoded->capacity() : -1) };
        } },
};

} // namespace

int main()
{
    StressVerdicts verdicts;
    // The refusals are expected here; their log lines would only clutter the verdicts.
    QLoggingCategory::setFilterRules(QStringLiteral("quor.localization.packs=false"));
    for (const Case &c : cases) {
        int report[2];
        if (::pipe(report) != 0)
            return 2;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            QTemporaryDir folder;
            const long before = stressPeakKilobytes();
            StressStopwatch stopwatch;
            const Outcome outcome = c.run(folder.path());
            const qint64 ms = stopwatch.ms();
            const long extraMegabytes = (stressPeakKilobytes() - before) / 1024;
            const bool ok = outcome.ok && ms <= c.maxMs && extraMegabytes <= c.maxExtraMegabytes;
            const QByteArray line = QStringLiteral("%1, %2 ms (at most %3), %4 MB more at the peak (at most %5)")
                                        .arg(outcome.detail)
                                        .arg(ms)
                                        .arg(c.maxMs)
                                        .arg(extraMegabytes)
                                        .arg(c.maxExtraMegabytes)
                                        .toUtf8();
            [[maybe_unused]] const auto written = ::write(report[1], line.constData(), size_t(line.size()));
            ::_exit(ok ? 0 : 1);
        }
        ::close(report[1]);
        QByteArray detail;
        char buffer[512];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
            detail.append(buffer, got);
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        verdicts.report(c.name, ok, detail.isEmpty() ? QStringLiteral("the case crashed") : QString::fromUtf8(detail));
    }
    return verdicts.exitCode();
}
