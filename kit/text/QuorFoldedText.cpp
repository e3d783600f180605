#include "kit/text/QuorFoldedText.h"

#include "kit/text/QuorGraphemes.h"
#include "kit/text/QuorTextUnits.h"

#include <QChar>
#include <algorithm>

namespace swivra {

namespace {

constexpr char16_t dotlessI = u'\u0131';

bool isBlank(QStringView units)
{
    return std::all_of(units.begin(), units.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QuorFoldedText::Casing QuorFoldedText::casingFor(const QLocale &locale)
{
    const QLocale::Language language = locale.language();
    return language == QLocale::Turkish || language == QLocale::Azerbaijani ? Casing::turkic : Casing::standard;
}

void QuorFoldedText::assign(QStringView source, Casing casing, Limits limits)
{
    buffer.clear();
    starts.clear();
    singleUnit = true;
    characters = 0;
    truncated = false;
    const qsizetype size = source.size();
    const char16_t *in = source.utf16();
    // Enough of the source to tell where the last character that may be taken ends.
    const qsizetype scanned = std::min(size, limits.characters + 1);

    // Most titles are ASCII: a first pass without early exits (so that the compiler can vectorise
    // it) tells, and then folding is lowering, one unit a character.
    char16_t highBits = 0;
    bool carriageReturn = false;
    for (qsizetype i = 0; i < scanned; ++i) {
        highBits |= in[i];
        carriageReturn |= in[i] == u'\r';
    }
    if (highBits < 0x80 && !carriageReturn) {
        qsizetype begin = 0;
        qsizetype end = std::min({ size, limits.characters, limits.units });
        truncated = end < size;
        while (begin < end && QChar::isSpace(in[begin]))
            ++begin;
        while (end > begin && QChar::isSpace(in[end - 1]))
            --end;
        buffer.resize(size_t(end - begin));
        char16_t *out = buffer.data();
        for (qsizetype i = begin; i < end; ++i)
            out[i - begin] = char16_t(in[i] + (char16_t(in[i] - u'A') < 26 ? u'a' - u'A' : 0));
        characters = end - begin;
    } else {
        const bool dotlessIAsI = casing == Casing::turkic;
        qsizetype consumed = 0;
        if (quorIsOneUnitPerCharacter(source.first(scanned))) {
            // Each unit is a character: those that fold to one unit (ASCII, most letters with
            // accents, most scripts of the plane) go straight in, the rest one by one.
            const qsizetype count = std::min(size, limits.characters);
            buffer.reserve(size_t(count));
            for (; consumed < count; ++consumed) {
                const char16_t unit = in[consumed];
                char16_t single = 0;
                if (unit < 0x80) {
                    single = char16_t(unit + (char16_t(unit - u'A') < 26 ? u'a' - u'A' : 0));
                } else {
                    const quint32 properties = QuorTextUnits::properties(unit);
                    if ((properties & QuorTextUnits::foldsToOne) && !(dotlessIAsI && unit == dotlessI))
                        single = char16_t(properties);
                }
                if (!single) {
                    if (!appendCharacter(source.sliced(consumed, 1), dotlessIAsI, limits))
                        break;
                    continue;
                }
                if (characters == 0 && QChar::isSpace(single))
                    continue;
                if (qsizetype(buffer.size()) >= limits.units)
                    break;
                if (!singleUnit)
                    starts.push_back(qsizetype(buffer.size()));
                buffer.push_back(single);
                ++characters;
            }
        } else {
            thread_local std::vector<qsizetype> ends;
            quorCharacterEnds(source, limits.characters, ends);
            for (const qsizetype end : ends) {
                if (!appendCharacter(source.sliced(consumed, end - consumed), dotlessIAsI, limits))
                    break;
                consumed = end;
            }
        }
        truncated = consumed < size;
        trimEnd();
        if (!singleUnit)
            starts.push_back(qsizetype(buffer.size()));
    }

    unitSet = {};
    for (const char16_t unit : buffer)
        addUnit(unitSet, unit);
}

bool QuorFoldedText::appendCharacter(QStringView character, bool dotlessIAsI, Limits limits)
{
    thread_local std::u16string scratch;
    char16_t single = 0;
    QStringView folded;
    if (character.size() == 1) {
        const char16_t unit = character.front().unicode();
        const quint32 properties = unit < 0x80 ? 0 : QuorTextUnits::properties(unit);
        if (unit < 0x80 && unit != u'\r')
            single = char16_t(unit + (char16_t(unit - u'A') < 26 ? u'a' - u'A' : 0));
        else if ((properties & QuorTextUnits::foldsToOne) && !(dotlessIAsI && unit == dotlessI))
            single = char16_t(properties);
    }
    if (single) {
        folded = QStringView(&single, 1);
    } else {
        scratch.clear();
        QuorTextUnits::appendFold(character.utf16(), character.size(), dotlessIAsI, scratch);
        folded = QStringView(scratch.data(), qsizetype(scratch.size()));
    }
    // A lone accent folds to nothing and is left out; so is white space before the first character.
    if (folded.isEmpty() || (characters == 0 && isBlank(folded)))
        return true;
    if (qsizetype(buffer.size()) + folded.size() > limits.units)
        return false;
    if (folded.size() != 1 && singleUnit) {
        singleUnit = false;
        starts.reserve(size_t(characters) + 16);
        for (qsizetype i = 0; i < characters; ++i)
            starts.push_back(i);
    }
    if (!singleUnit)
        starts.push_back(qsizetype(buffer.size()));
    buffer.append(folded.utf16(), size_t(folded.size()));
    ++characters;
    return true;
}

void QuorFoldedText::trimEnd()
{
    while (characters > 0) {
        const qsizetype last = singleUnit ? qsizetype(buffer.size()) - 1 : starts.back();
        if (!isBlank(text().sliced(last)))
            return;
        buffer.resize(size_t(last));
        if (!singleUnit)
            starts.pop_back();
        --characters;
    }
}

qsizetype QuorFoldedText::characterStartingAt(qsizetype unitOffset) const
{
    if (unitOffset < 0 || unitOffset > qsizetype(buffer.size()))
        return -1;
    if (singleUnit)
        return unitOffset;
    const auto found = std::lower_bound(starts.begin(), starts.end(), unitOffset);
    if (found == starts.end() || *found != unitOffset)
        return -1;
    return found - starts.begin();
}

} // namespace swivra
