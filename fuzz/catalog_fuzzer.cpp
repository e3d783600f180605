// Window titles and search queries are other applications' and the user's text: any bytes through
// the catalog's fuzzy scoring and through the window record's JSON decoding. The input is a query,
// a NUL byte and a target (without a NUL, the input is both), read as UTF-8, or as raw UTF-16 when
// the first byte is odd so that lone surrogates come through. Checks: folding a text unit by unit
// agrees with decomposing it; scores stay in their bands; a query scores 1000 against itself;
// whatever decodes as a record encodes and decodes back to the same record. The query and target
// are also repeated to 20,000 units each (a pasted query of repeated words against a long title,
// "xy xy ..." against "xxx...y") and scored within a time limit: a slow input is a finding.
#include "core/model/FuzzyQuery.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowCatalogEngine.h"
#include "kit/text/QuorGraphemes.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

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

    const qsizetype length = quorCharacterCount(target);
    require(length >= 0 && length <= target.size());
    require(WindowCatalogEngine::isBoundaryBefore(0, target));
    WindowCatalogEngine::isBoundaryBefore(qsizetype(size % 64), target);
    return 0;
}
