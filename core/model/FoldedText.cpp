#include "core/model/FoldedText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

constexpr char16_t dotlessI = u'\u0131';
constexpr char16_t combiningDotAbove = u'\u0307';

// Carriage return is left out because CR LF is one character.
bool isPlainUnit(char16_t unit)
{
    return unit < 0x80 && unit != u'\r';
}

bool isSingleUnitText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isPlainUnit(c.unicode()); });
}

} // namespace

FoldedText::Casing FoldedText::casingFor(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    return language == QLocale::Turkish || language == QLocale::Azerbaijani ? Casing::turkic : Casing::standard;
}

void FoldedText::assign(QStringView source, Casing casing)
{
    if (!foldPlain(source, casing))
        foldUnicode(source.toString(), casing);
}

void FoldedText::assignJoined(
    const FoldedText &first, QStringView firstSource, const FoldedText &second, QStringView secondSource, Casing casing)
{
    if (!first.plainFold || !second.plainFold) {
        foldUnicode(firstSource + u' ' + secondSource, casing);
        return;
    }
    const qsizetype firstSize = first.buffer.size();
    buffer.resize(firstSize + 1 + second.buffer.size());
    QChar *out = buffer.data();
    std::copy_n(first.buffer.constData(), firstSize, out);
    out[firstSize] = u' ';
    std::copy_n(second.buffer.constData(), second.buffer.size(), out + firstSize + 1);
    plainFold = true;
    singleUnitCharacters = true;
    starts.clear();
    trim();
}

bool FoldedText::foldPlain(QStringView source, Casing casing)
{
    const qsizetype size = source.size();
    // resize() on our unshared buffer keeps its capacity, so reuse costs no allocation.
    buffer.resize(size);
    auto *out = reinterpret_cast<char16_t *>(buffer.data());
    const char16_t *in = source.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        char16_t unit = in[i];
        if (!isPlainUnit(unit))
            return false;
        if (unit >= u'A' && unit <= u'Z')
            unit = casing == Casing::turkic && unit == u'I' ? dotlessI : char16_t(unit + (u'a' - u'A'));
        out[i] = unit;
    }
    plainFold = true;
    singleUnitCharacters = true;
    starts.clear();
    trim();
    return true;
}

void FoldedText::foldUnicode(const QString &source, Casing casing)
{
    // Decomposing first turns every accented letter into its base letter followed by marks, so
    // dropping the nonspacing marks folds é to e, and a composed and a decomposed é fold alike.
    // Spacing and enclosing marks stay: they carry vowels in Indic scripts and build keycaps.
    const QString decomposed = source.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    const qsizetype size = decomposed.size();
    for (qsizetype i = 0; i < size;) {
        char32_t codePoint = decomposed.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < size && decomposed.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1));
            width = 2;
        }
        if (casing == Casing::turkic && codePoint == u'I') {
            // İ decomposes to I and a combining dot above; in these languages it lowers to i.
            if (i + 1 < size && decomposed.at(i + 1) == combiningDotAbove) {
                stripped.append(u'i');
                i += 2;
            } else {
                stripped.append(dotlessI);
                i += 1;
            }
            continue;
        }
        if (QChar::category(codePoint) != QChar::Mark_NonSpacing)
            stripped.append(QStringView(decomposed).mid(i, width));
        i += width;
    }
    buffer = std::move(stripped).toCaseFolded();
    plainFold = false;
    trim();

    const QStringView folded = text();
    starts.clear();
    singleUnitCharacters = isSingleUnitText(folded);
    if (singleUnitCharacters)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, folded.data(), folded.size());
    starts.push_back(0);
    for (qsizetype boundary = finder.toNextBoundary(); boundary > 0; boundary = finder.toNextBoundary())
        starts.push_back(boundary);
}

void FoldedText::trim()
{
    begin = 0;
    end = buffer.size();
    const QChar *units = buffer.constData();
    while (begin < end && units[begin].isSpace())
        ++begin;
    while (end > begin && units[end - 1].isSpace())
        --end;
}

QStringView FoldedText::character(qsizetype index) const
{
    if (singleUnitCharacters)
        return text().mid(index, 1);
    return text().mid(starts[index], starts[index + 1] - starts[index]);
}

qsizetype FoldedText::characterStartingAt(qsizetype unitOffset) const
{
    if (singleUnitCharacters)
        return unitOffset;
    const auto found = std::lower_bound(starts.begin(), starts.end(), unitOffset);
    if (found == starts.end() || *found != unitOffset)
        return -1;
    return found - starts.begin();
}

qsizetype FoldedText::characterCount(QStringView text)
{
    if (isSingleUnitText(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    for (qsizetype boundary = finder.toNextBoundary(); boundary > 0; boundary = finder.toNextBoundary())
        ++count;
    return count;
}
