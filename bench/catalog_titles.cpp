// The catalog's fuzzy ranking as a command-line filter over lines of text, for comparing it with
// other tools on the same input (bench/compare-fzf.sh).
//
//   catalog_titles generate COUNT      write COUNT sample window titles, one a line
//   catalog_titles filter QUERY FILE   score every line of FILE against QUERY, print the matches
//                                      best first (ties in file order); the time spent scoring
//                                      and ranking goes to standard error

#include "bench/CatalogSamples.h"
#include "core/model/FuzzyQuery.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace swivra;

namespace {

int usage()
{
    std::fputs("usage: catalog_titles generate COUNT\n       catalog_titles filter QUERY FILE\n", stderr);
    return 2;
}

int generate(const char *countText)
{
    bool ok = false;
    const qlonglong count = QByteArray(countText).toLongLong(&ok);
    if (!ok || count < 0)
        return usage();
    QByteArray out;
    for (const QString &title : CatalogSamples::titles(count)) {
        out += title.toUtf8();
        out += '\n';
    }
    return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) ? 0 : 1;
}

// The UTF-16 form of one line, in a buffer reused from line to line: ASCII is widened directly,
// anything else goes through Qt's UTF-8 decoder (malformed bytes become replacement characters).
QStringView decodeLine(QByteArrayView line, std::u16string &buffer, QStringDecoder &decoder)
{
    const qsizetype size = line.size();
    buffer.resize(size_t(size));
    const auto *bytes = reinterpret_cast<const unsigned char *>(line.data());
    unsigned char highBits = 0;
    for (qsizetype i = 0; i < size; ++i) {
        buffer[size_t(i)] = bytes[i];
        highBits |= bytes[i];
    }
    if (highBits < 0x80)
        return QStringView(buffer.data(), size);
    decoder.resetState();
    buffer.resize(size_t(decoder.requiredSpace(size)));
    const QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(buffer.data()), line);
    return QStringView(buffer.data(), end - reinterpret_cast<const QChar *>(buffer.data()));
}

int filter(const char *queryText, const char *path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    const QByteArray bytes = file.readAll();

    QElapsedTimer timer;
    timer.start();
    FuzzyQuery query(QString::fromUtf8(queryText));
    struct Match
    {
        int score;
        qsizetype start;
        qsizetype size;
    };
    std::vector<Match> matches;
    std::u16string buffer;
    QStringDecoder decoder(QStringDecoder::Utf8);
    qsizetype lineCount = 0;
    const char *data = bytes.constData();
    const qsizetype total = bytes.size();
    for (qsizetype start = 0; start < total;) {
        const char *newline = static_cast<const char *>(std::memchr(data + start, '\n', size_t(total - start)));
        const qsizetype end = newline ? newline - data : total;
        if (end > start) {
            ++lineCount;
            const QByteArrayView line(data + start, end - start);
            if (const std::optional<int> score = query.score(decodeLine(line, buffer, decoder)))
                matches.push_back({ *score, start, end - start });
        }
        start = end + 1;
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) { return a.score > b.score; });
    const qint64 nanoseconds = timer.nsecsElapsed();

    QByteArray out;
    out.reserve(total);
    for (const Match &match : matches) {
        out.append(data + match.start, match.size);
        out += '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fprintf(stderr, "scored %lld lines in %.3f ms (%.1f ns a line), %zu matches\n", qlonglong(lineCount),
        double(nanoseconds) / 1e6, double(nanoseconds) / double(std::max<qsizetype>(lineCount, 1)), matches.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "generate")
        return generate(argv[2]);
    if (argc == 4 && QByteArray(argv[1]) == "filter")
        return filter(argv[2], argv[3]);
    return usage();
}
