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
#include <algorithm>
#include <cstdio>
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

int filter(const char *queryText, const char *path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> lines = bytes.split('\n');

    QElapsedTimer timer;
    timer.start();
    FuzzyQuery query(QString::fromUtf8(queryText));
    struct Match
    {
        int score;
        qsizetype line;
    };
    std::vector<Match> matches;
    QString title;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        title = QString::fromUtf8(lines[i]);
        if (const std::optional<int> score = query.score(title))
            matches.push_back({ *score, i });
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) { return a.score > b.score; });
    const qint64 nanoseconds = timer.nsecsElapsed();

    QByteArray out;
    for (const Match &match : matches) {
        out += lines[match.line];
        out += '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fprintf(stderr, "scored %lld lines in %.3f ms (%.1f ns a line), %zu matches\n", qlonglong(lines.size()),
        double(nanoseconds) / 1e6, double(nanoseconds) / double(std::max<qsizetype>(lines.size(), 1)), matches.size());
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
