#include "kit/text/QuorFoldedText.h"

#include "kit/text/QuorGraphemes.h"
#include "kit/text/QuorTextUnits.h"

#include <QChar>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace swivra {

namespace {

constexpr char16_t dotlessI = u'\u0131';

// The summary of each unit on its own, by the unit's low seven bits: one look-up a unit.
constexpr std::array<QuorFoldedText::UnitSet, 128> unitBits = [] {
    std::array<QuorFoldedText::UnitSet, 128> bits {};
    for (unsigned unit = 0; unit < 128; ++unit)
        QuorFoldedText::addUnit(bits[unit], char16_t(unit));
    return bits;
}();

bool isBlank(QStringView units)
{
    return std::all_of(units.begin(), units.end(), [](QChar c) { return c.isSpace(); });
}

// Whether the first `count` units are ASCII other than carriage return (which pairs with a line
// feed into one character). Written without early exits so that the compiler can vectorise it.
template<typename Unit> bool isPlainAscii(const Unit *in, qsizetype count)
{
    unsigned highBits = 0;
    unsigned carriageReturns = 0;
    for (qsizetype i = 0; i < count; ++i) {
        highBits |= unsigned(in[i]);
        carriageReturns += unsigned(in[i]) == u'\r';
    }
    return highBits < 0x80 && carriageReturns == 0;
}

// Folding plain ASCII is lowering, one unit a character, after trimming white space.
template<typename Unit>
qsizetype foldAscii(
    const Unit *in, qsizetype size, QuorFoldedText::Limits limits, std::u16string &buffer, bool &truncated)
{
    qsizetype begin = 0;
    qsizetype end = std::min({ size, limits.characters, limits.units });
    truncated = end < size;
    while (begin < end && QChar::isSpace(char32_t(in[begin])))
        ++begin;
    while (end > begin && QChar::isSpace(char32_t(in[end - 1])))
        --end;
    buffer.resize(size_t(end - begin));
    char16_t *out = buffer.data();
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t unit = char16_t(in[i]);
        out[i - begin] = char16_t(unit + (char16_t(unit - u'A') < 26 ? u'a' - u'A' : 0));
    }
    return end - begin;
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

    // Most titles are ASCII: a first pass tells, and then folding is lowering.
    if (isPlainAscii(in, scanned)) {
        characters = foldAscii(in, size, limits, buffer, truncated);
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

    summarise();
}

void QuorFoldedText::summarise()
{
    // Two accumulators rather than an indexed array: the loop then keeps them in registers.
    quint64 low = 0;
    quint64 high = 0;
    for (const char16_t unit : buffer) {
        const UnitSet &bits = unitBits[unit & 127];
        low |= bits[0];
        high |= bits[1];
    }
    unitSet = { low, high };
}

void QuorFoldedText::assignUtf8(QByteArrayView source, Casing casing, Limits limits)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(source.data());
    const qsizetype size = source.size();
    if (assignSimpleUtf8(bytes, size, casing == Casing::turkic, limits))
        return;
    thread_local std::u16string decoded;
    // Stateless: a sequence cut short by the end of the text reads as a replacement character too.
    thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoder.resetState();
    decoded.resize(size_t(decoder.requiredSpace(size)));
    const QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(decoded.data()), source);
    assign(QStringView(decoded.data(), end - reinterpret_cast<const QChar *>(decoded.data())), casing, limits);
}

bool QuorFoldedText::assignSimpleUtf8(const unsigned char *bytes, qsizetype size, bool dotlessIAsI, Limits limits)
{
    starts.clear();
    singleUnit = true;
    truncated = false;
    // A character takes at least one byte.
    buffer.resize(size_t(std::min(size, limits.units)));
    char16_t *out = buffer.data();
    qsizetype written = 0;
    qsizetype taken = 0;
    quint64 low = 0;
    quint64 high = 0;
    for (qsizetype at = 0; at < size;) {
        // After the first character kept, a run of ASCII is lowered as it is copied; the steps
        // below take whatever ends it (another character, a carriage return, a limit).
        if (written > 0 && bytes[at] < 0x80) {
            const qsizetype end = at + std::min({ size - at, limits.characters - taken, limits.units - written });
            qsizetype next = at;
            // Eight bytes at a time while none is beyond ASCII, NUL or a carriage return:
            // uppercase letters are the bytes from 'A' to 'Z', lowered by setting bit 5.
            constexpr quint64 ones = 0x0101010101010101;
            constexpr quint64 highs = ones * 0x80;
            const auto hasZeroByte = [](quint64 word) { return ((word - ones) & ~word & highs) != 0; };
            for (; next + 8 <= end; next += 8) {
                quint64 word = qFromLittleEndian<quint64>(bytes + next);
                if ((word & highs) || hasZeroByte(word) || hasZeroByte(word ^ (ones * u'\r')))
                    break;
                const quint64 fromA = word + ones * (0x80 - u'A');
                const quint64 pastZ = word + ones * (0x80 - u'Z' - 1);
                word |= (fromA & ~pastZ & highs) >> 2;
                for (int k = 0; k < 8; ++k) {
                    const unsigned single = unsigned(word >> (8 * k)) & 0x7f;
                    out[written + k] = char16_t(single);
                    low |= unitBits[single][0];
                    high |= unitBits[single][1];
                }
                written += 8;
            }
            for (; next < end; ++next) {
                const unsigned byte = bytes[next];
                if (byte >= 0x80 || byte == u'\r' || byte == 0)
                    break;
                const char16_t single = char16_t(byte + (byte - u'A' < 26u ? u'a' - u'A' : 0));
                out[written++] = single;
                low |= unitBits[single][0];
                high |= unitBits[single][1];
            }
            taken += next - at;
            at = next;
            if (at == size)
                break;
        }

        const unsigned lead = bytes[at];
        char16_t unit = 0;
        qsizetype width = 1;
        if (lead < 0x80) {
            unit = char16_t(lead);
        } else if ((lead & 0xE0) == 0xC0 && at + 1 < size && (bytes[at + 1] & 0xC0) == 0x80) {
            unit = char16_t(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
            width = 2;
            if (unit < 0x80)
                return false;
        } else if ((lead & 0xF0) == 0xE0 && at + 2 < size && (bytes[at + 1] & 0xC0) == 0x80
            && (bytes[at + 2] & 0xC0) == 0x80) {
            unit = char16_t(((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) | (bytes[at + 2] & 0x3F));
            width = 3;
            if (unit < 0x800 || QChar::isSurrogate(unit))
                return false;
        } else {
            return false;
        }

        char16_t single = 0;
        if (unit < 0x80) {
            // Carriage return pairs with a line feed; NUL folds through the general path.
            if (unit == u'\r' || unit == 0)
                return false;
            single = char16_t(unit + (char16_t(unit - u'A') < 26 ? u'a' - u'A' : 0));
        } else {
            if (unit == 0xFEFF || (dotlessIAsI && unit == dotlessI))
                return false;
            const quint32 properties = QuorTextUnits::properties(unit);
            if (!(properties & QuorTextUnits::standsAlone) || !(properties & QuorTextUnits::foldsToOne))
                return false;
            single = char16_t(properties);
        }
        // One character more than the limit: it stands alone, so the last one taken is whole.
        if (taken == limits.characters) {
            truncated = true;
            break;
        }
        ++taken;
        at += width;
        if (written == 0 && QChar::isSpace(single))
            continue;
        if (written == limits.units) {
            truncated = true;
            break;
        }
        out[written++] = single;
        low |= unitBits[single & 127][0];
        high |= unitBits[single & 127][1];
    }
    unitSet = { low, high };
    qsizetype kept = written;
    while (kept > 0 && QChar::isSpace(out[kept - 1]))
        --kept;
    buffer.resize(size_t(kept));
    characters = kept;
    if (kept != written)
        summarise();
    return true;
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

qsizetype QuorFoldedTextView::characterStartingAt(qsizetype unitOffset) const
{
    if (unitOffset < 0 || unitOffset > size)
        return -1;
    if (!starts)
        return unitOffset;
    const qsizetype *end = starts + characters + 1;
    const qsizetype *found = std::lower_bound(starts, end, unitOffset);
    if (found == end || *found != unitOffset)
        return -1;
    return found - starts;
}

} // namespace swivra
