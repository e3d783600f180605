#include "core/model/FoldedText.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <atomic>

namespace swivra {

namespace {

constexpr char16_t dotlessI = u'\u0131';
constexpr char16_t combiningDotAbove = u'\u0307';

// A UTF-16 unit that is a whole character whatever its neighbours, needs no decomposition, and so
// folds on its own. Marks and format characters extend or join clusters; Hangul jamo and
// syllables combine; a few letters are cluster extenders or prefixes though not marks. Carriage
// return is left out because CR LF is one character.
bool standsAlone(char16_t unit)
{
    if (unit < 0x80)
        return unit != u'\r';
    if (QChar::isSurrogate(unit))
        return false;
    switch (QChar::category(char32_t(unit))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        break;
    }
    if ((unit >= 0x1100 && unit <= 0x11FF) || (unit >= 0xA960 && unit <= 0xA97F) || (unit >= 0xAC00 && unit <= 0xD7FF))
        return false;
    switch (unit) {
    case 0x0D4E: // Malayalam letter dot reph: a prefix
    case 0x0E33: // Thai and Lao sara am: spacing extenders
    case 0x0EB3:
    case 0xFF9E: // halfwidth katakana sound marks: extenders
    case 0xFF9F:
        return false;
    default:
        break;
    }
    return QChar::decompositionTag(char32_t(unit)) != QChar::Canonical;
}

// What folding does to one unit of the Basic Multilingual Plane standing between units that stand
// alone, worked out on first use and kept for the life of the process. Threads share the table;
// two threads that work out the same entry store the same value.
constexpr quint32 entryKnown = 1u << 31;
constexpr quint32 entryStandsAlone = 1u << 16;
// The unit folds to the single unit in the low 16 bits, which stands alone.
constexpr quint32 entryFoldsAlone = 1u << 17;
// The unit decomposes to I and nonspacing marks, which Turkish casing treats apart.
constexpr quint32 entryCapitalIBase = 1u << 18;

constinit std::array<std::atomic<quint32>, 0x10000> unitEntries {};

// The unit a foldable character folds to, or 0.
char16_t simpleFold(char16_t unit)
{
    const char32_t folded = QChar::toCaseFolded(char32_t(unit));
    return folded <= 0xFFFF && standsAlone(char16_t(folded)) ? char16_t(folded) : 0;
}

quint32 workOutEntry(char16_t unit)
{
    if (standsAlone(unit)) {
        const char16_t folded = simpleFold(unit);
        return entryKnown | entryStandsAlone | (folded ? entryFoldsAlone | folded : 0);
    }
    // A letter with diacritics: its full canonical decomposition is a base letter and marks, and
    // the marks fold away when all of them are nonspacing.
    if (QChar::isSurrogate(unit) || QChar::decompositionTag(char32_t(unit)) != QChar::Canonical
        || (unit >= 0xAC00 && unit <= 0xD7A3))
        return entryKnown;
    QString decomposition = QChar::decomposition(char32_t(unit));
    while (!decomposition.isEmpty() && !decomposition.front().isSurrogate()
        && QChar::decompositionTag(char32_t(decomposition.front().unicode())) == QChar::Canonical)
        decomposition.replace(0, 1, QChar::decomposition(char32_t(decomposition.front().unicode())));
    if (decomposition.isEmpty() || !standsAlone(decomposition.front().unicode()))
        return entryKnown;
    for (qsizetype i = 1; i < decomposition.size(); ++i) {
        if (decomposition.at(i).isSurrogate() || decomposition.at(i).category() != QChar::Mark_NonSpacing)
            return entryKnown;
    }
    const char16_t base = decomposition.front().unicode();
    const char16_t folded = simpleFold(base);
    if (!folded)
        return entryKnown;
    return entryKnown | entryFoldsAlone | (base == u'I' ? entryCapitalIBase : 0) | folded;
}

quint32 unitEntry(char16_t unit)
{
    quint32 entry = unitEntries[unit].load(std::memory_order_relaxed);
    if (!entry) {
        entry = workOutEntry(unit);
        unitEntries[unit].store(entry, std::memory_order_relaxed);
    }
    return entry;
}

bool isSingleUnitText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t unit = c.unicode();
        return unit < 0x80 ? unit != u'\r' : (unitEntry(unit) & entryStandsAlone) != 0;
    });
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
    unitSet = { first.unitSet[0] | second.unitSet[0], first.unitSet[1] | second.unitSet[1] };
    addUnit(unitSet, u' ');
    trim();
}

bool FoldedText::foldPlain(QStringView source, Casing casing)
{
    const qsizetype size = source.size();
    // resize() on our unshared buffer keeps its capacity, so reuse costs no allocation.
    buffer.resize(size);
    auto *out = reinterpret_cast<char16_t *>(buffer.data());
    const char16_t *in = source.utf16();

    // Most titles are ASCII: a first pass without early exits (so the compiler can vectorise it)
    // tells, and then lowering needs no table.
    char16_t highBits = 0;
    bool hasCarriageReturn = false;
    for (qsizetype i = 0; i < size; ++i) {
        highBits |= in[i];
        hasCarriageReturn |= in[i] == u'\r';
    }
    if (hasCarriageReturn)
        return false;
    if (highBits < 0x80 && casing == Casing::standard) {
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char16_t(in[i] + (char16_t(in[i] - u'A') < 26 ? u'a' - u'A' : 0));
    } else {
        for (qsizetype i = 0; i < size; ++i) {
            char16_t unit = in[i];
            if (unit < 0x80) {
                if (unit >= u'A' && unit <= u'Z')
                    unit = casing == Casing::turkic && unit == u'I' ? dotlessI : char16_t(unit + (u'a' - u'A'));
            } else {
                const quint32 entry = unitEntry(unit);
                if (!(entry & entryFoldsAlone) || (casing == Casing::turkic && (entry & entryCapitalIBase)))
                    return false;
                unit = char16_t(entry);
            }
            out[i] = unit;
        }
    }

    quint64 low = 0;
    quint64 high = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const quint64 bit = quint64(1) << (out[i] & 63);
        low |= out[i] & 64 ? 0 : bit;
        high |= out[i] & 64 ? bit : 0;
    }
    unitSet = { low, high };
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
    unitSet = {};
    for (const QChar c : std::as_const(buffer))
        addUnit(unitSet, c.unicode());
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

} // namespace swivra
