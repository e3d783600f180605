// The catalog's fuzzy ranking as a command-line filter over lines of text, for comparing it with
// other tools on the same input (bench/compare-fzf.sh).
//
//   catalog_titles generate COUNT      write COUNT sample window titles, one a line
//   catalog_titles filter QUERY FILE   score every line of FILE against QUERY, print the matches
//                                      best first (ties in file order); the time spent reading,
//                                      scoring and ranking goes to standard error

#include "bench/CatalogSamples.h"
#include "core/model/FuzzyQuery.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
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

// The matched lines, kept as the input streams past, and ranked best first, ties in input order.
class Matches
{
public:
    void add(int score, QByteArrayView line)
    {
        entries.push_back({ score, text.size(), line.size() });
        text.append(line.data(), line.size());
    }
    qsizetype size() const { return qsizetype(entries.size()); }

    // Scores are small, so a counting sort ranks them in linear time.
    void rank()
    {
        constexpr int countingRange = 4096;
        const bool small = std::all_of(entries.begin(), entries.end(),
            [](const Entry &entry) { return entry.score >= 0 && entry.score < countingRange; });
        if (!small) {
            std::stable_sort(
                entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.score > b.score; });
            return;
        }
        std::vector<qsizetype> slots(countingRange + 1, 0);
        for (const Entry &entry : entries)
            ++slots[size_t(countingRange - entry.score)];
        qsizetype next = 0;
        for (qsizetype &slot : slots)
            next += std::exchange(slot, next);
        std::vector<Entry> sorted(entries.size());
        for (const Entry &entry : entries)
            sorted[size_t(slots[size_t(countingRange - entry.score)]++)] = entry;
        entries.swap(sorted);
    }

    QByteArray lines() const
    {
        QByteArray out;
        out.reserve(text.size() + size());
        for (const Entry &entry : entries) {
            out.append(text.constData() + entry.start, entry.size);
            out += '\n';
        }
        return out;
    }

private:
    struct Entry
    {
        int score;
        qsizetype start;
        qsizetype size;
    };
    std::vector<Entry> entries;
    QByteArray text;
};

int filter(const char *queryText, const char *path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const FuzzyQuery query(QString::fromUtf8(queryText));
    QuorFoldedText folded;
    Matches matches;
    qsizetype lineCount = 0;
    const auto take = [&](QByteArrayView line) {
        if (line.isEmpty())
            return;
        ++lineCount;
        folded.assignUtf8(line, query.casing());
        if (const std::optional<int> score = query.score(folded))
            matches.add(*score, line);
    };

    // The input in blocks of 1 MiB, one buffer reused; a line cut by the end of a block moves to the
    // front of the buffer and is completed by the next read.
    constexpr qsizetype blockSize = 1 << 20;
    QByteArray buffer(blockSize, Qt::Uninitialized);
    qsizetype kept = 0;
    for (;;) {
        if (buffer.size() - kept < blockSize)
            buffer.resize(kept + blockSize);
        const qint64 read = file.read(buffer.data() + kept, blockSize);
        if (read < 0) {
            std::fprintf(stderr, "cannot read %s\n", path);
            return 1;
        }
        const char *data = buffer.constData();
        const qsizetype filled = kept + qsizetype(read);
        qsizetype start = 0;
        for (;;) {
            const void *newline = std::memchr(data + start, '\n', size_t(filled - start));
            if (!newline)
                break;
            const qsizetype end = static_cast<const char *>(newline) - data;
            take(QByteArrayView(data + start, end - start));
            start = end + 1;
        }
        if (read == 0) {
            take(QByteArrayView(data + start, filled - start));
            break;
        }
        kept = filled - start;
        std::memmove(buffer.data(), data + start, size_t(kept));
    }
    matches.rank();
    const qint64 nanoseconds = timer.nsecsElapsed();

    const QByteArray out = matches.lines();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fprintf(stderr, "scored %lld lines in %.3f ms (%.1f ns a line), %lld matches\n", qlonglong(lineCount),
        double(nanoseconds) / 1e6, double(nanoseconds) / double(std::max<qsizetype>(lineCount, 1)),
        qlonglong(matches.size()));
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
