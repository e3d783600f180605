// Window titles and search queries are other applications' and the user's text: any bytes through
// the catalog's fuzzy scoring and through the window record's JSON decoding. The input is a query,
// a NUL byte and a target (without a NUL, the input is both), read as UTF-8, or as raw UTF-16 when
// the first byte is odd so that lone surrogates come through. Checks: folding a text unit by unit
// agrees with decomposing it; scores stay in their bands; a query scores 1000 against itself;
// whatever decodes as a record encodes and decodes back to the same record. The query and target
// are also repeated to 20,000 units each (a pasted query of repeated words against a long title,
// "xy xy ..." against "xxx...y") and scored within a time limit: a slow input is a finding.
// Folding the input's bytes as UTF-8 gives the fold of their decoded text. A filter kept while the
// query is typed and deleted key by key ranks windows made of the input's pieces exactly as
// scoring each of their texts anew does.
#include "core/model/FuzzyQuery.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowCatalogEngine.h"
#include "kit/text/QuorGraphemes.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace swivra;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QString text(QByteArrayView bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar *>(bytes.data()), bytes.size() / 2);
}

void checkScoring(const QString &query, const QString &target, QuorFoldedText::Casing casing)
{
    FuzzyQuery fuzzy(query, casing);
    const std::optional<int> score = fuzzy.score(target);
    if (score)
        require(*score >= 10 && *score <= 1000 + 48 * fuzzy.folded().length());
    if (fuzzy.folded().isEmpty())
        require(score == 100);

    // A trailing combining mark folds away but sends the text down the decomposing path.
    require(fuzzy.score(QString(target + u'\u0301')) == score);
    FuzzyQuery decomposed(QString(query + u'\u0301'), casing);
    require(decomposed.score(target) == score);

    // A query past its limit is scored on its beginning, a prefix of itself.
    if (!fuzzy.folded().isEmpty())
        require(fuzzy.folded().isTruncated() ? fuzzy.score(query) >= 760 : fuzzy.score(query) == 1000);
}

QString repeated(const QString &piece, qsizetype size)
{
    QString text;
    if (piece.isEmpty())
        return text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

// Scoring is linear in the bounded lengths of the folded texts, which takes well under a
// millisecond here; a quadratic step on texts this long takes seconds.
void checkLongTexts(const QString &query, const QString &target)
{
    constexpr qsizetype longText = 20000;
    constexpr qint64 limitMilliseconds = 500;
    const QString longQuery = repeated(query + u' ', longText);
    const QString longTarget = repeated(target, longText);
    QElapsedTimer timer;
    timer.start();
    for (const QuorFoldedText::Casing casing : { QuorFoldedText::Casing::standard, QuorFoldedText::Casing::turkic }) {
        FuzzyQuery fuzzy(longQuery, casing);
        fuzzy.score(longTarget);
        fuzzy.score(QString(longTarget + query));
        FuzzyQuery(query, casing).score(longTarget);
    }
    require(timer.elapsed() < limitMilliseconds);
}

void checkUtf8Fold(QByteArrayView bytes)
{
    for (const QuorFoldedText::Casing casing : { QuorFoldedText::Casing::standard, QuorFoldedText::Casing::turkic }) {
        QuorFoldedText fromUtf8;
        fromUtf8.assignUtf8(bytes, casing);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QuorFoldedText decoded(QString(decoder.decode(bytes)), casing);
        require(fromUtf8.text() == decoded.text() && fromUtf8.length() == decoded.length()
            && fromUtf8.isTruncated() == decoded.isTruncated() && fromUtf8.units() == decoded.units()
            && fromUtf8.hasSingleUnitCharacters() == decoded.hasSingleUnitCharacters());
    }
}

// Every text of every window scored on its own, the best kept, best first, ties in input order.
QList<qsizetype> rankedOneByOne(const QList<TabWindowItem> &windows, const QString &query)
{
    std::vector<std::pair<int, qsizetype>> scored;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const TabWindowItem &w = windows[i];
        int best = 0;
        for (const QString &text : { w.appName, w.title, QString(w.appName + u' ' + w.title) })
            best = std::max(best, WindowCatalogEngine::fuzzyScore(query, text).value_or(0));
        if (const std::optional<int> score = WindowCatalogEngine::fuzzyScore(query, w.bundleID))
            best = std::max(best, std::max(*score - 25, 1));
        if (best > 0)
            scored.emplace_back(best, i);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<qsizetype> result;
    for (const auto &entry : scored)
        result.append(entry.second);
    return result;
}

void checkFilter(const QString &query, const QString &target)
{
    // Windows of the target's lines, each as an application name, a title and a bundle
    // identifier, and the whole target under short names.
    const QStringList pieces = target.split(u'\n').mid(0, 8);
    QList<TabWindowItem> windows;
    const auto add = [&windows](const QString &name, const QString &title, const QString &bundle) {
        windows.append(TabWindowItem({ .id = QString::number(windows.size()),
            .pid = qint32(windows.size()),
            .appName = name,
            .bundleID = bundle,
            .title = title }));
    };
    for (qsizetype i = 0; i < pieces.size(); ++i)
        add(pieces[i], pieces[(i + 1) % pieces.size()], pieces[(i + 2) % pieces.size()]);
    add(QString(), target, QString());
    add(target.left(1), target, QString());
    add(target.left(2), query, target);

    WindowCatalogEngine::WindowFilter filter;
    const qsizetype length = std::min<qsizetype>(query.size(), 24);
    for (qsizetype typed = 1; typed <= 2 * length - 1; ++typed) {
        const QString prefix = query.left(typed <= length ? typed : 2 * length - typed);
        require(filter.matchIndices(windows, { .query = prefix }) == rankedOneByOne(windows, prefix));
    }
}

void checkRecord(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    const std::optional<TabWindowItem> item = tabWindowItemFromJson(value);
    if (!item)
        return;
    require(tabWindowItemFromJson(toJson(*item)) == item);
    const QByteArray written = QJsonDocument(toJson(*item)).toJson(QJsonDocument::Compact);
    require(tabWindowItemFromJson(QJsonDocument::fromJson(written).object()) == item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRecord(bytes);

    const bool utf16 = size > 0 && (data[0] & 1);
    const QByteArrayView input = utf16 ? QByteArrayView(bytes).sliced(1) : QByteArrayView(bytes);
    const qsizetype separator = input.indexOf('\0');
    const QString query = text(separator < 0 ? input : input.first(separator), utf16);
    const QString target = text(separator < 0 ? input : input.sliced(separator + 1), utf16);
    for (const QuorFoldedText::Casing casing : { QuorFoldedText::Casing::standard, QuorFoldedText::Casing::turkic })
        checkScoring(query, target, casing);
    checkLongTexts(query, target);
    checkUtf8Fold(input);
    checkFilter(query, target);

    const qsizetype length = quorCharacterCount(target);
    require(length >= 0 && length <= target.size());
    require(WindowCatalogEngine::isBoundaryBefore(0, target));
    WindowCatalogEngine::isBoundaryBefore(qsizetype(size % 64), target);
    return 0;
}
