/*
 * Works out, once per unit of the Basic Multilingual Plane, whether the unit stands alone as a
 * character and which single unit it folds to, and keeps the answer in a process-wide atomic
 * table. properties() reads the table and calls workOut() on a zero entry; workOut() asks ICU for
 * the grapheme break property and calls appendFold() with standard casing, so every cached fold
 * answer follows appendFold(). appendFold() decomposes, case-folds, decomposes again and drops
 * nonspacing marks, reusing per-thread buffers between calls.
 */
#include "kit/text/QuorTextUnits.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <atomic>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace swivra {

namespace QuorTextUnits {

namespace {

// Set in every worked-out entry, so zero in the table means only "not yet worked out", even for a
// unit that neither stands alone nor folds to one unit.
constexpr quint32 known = 1u << 31;
constexpr char16_t dotlessI = u'\u0131';

// One entry per unit, all zero at start; constinit makes that static initialisation, so the table
// is ready before any dynamic initialiser runs.
constinit std::array<std::atomic<quint32>, 0x10000> table {};

const UNormalizer2 *decomposition()
{
    // Fetched once; null when ICU fails, and then appendFold() appends nothing.
    static const UNormalizer2 *const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2 *nfd = unorm2_getNFDInstance(&status);
        return U_SUCCESS(status) ? nfd : nullptr;
    }();
    return instance;
}

// Runs an ICU string operation into `out`, growing it when the first guess is too small.
template<typename Operation> void runInto(std::u16string &out, qsizetype sizeGuess, Operation operation)
{
    out.resize(size_t(std::max<qsizetype>(sizeGuess, 8)));
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = operation(out.data(), int32_t(out.size()), &status);
    // On overflow ICU returns the length it needs, so one retry at exactly that size is enough;
    // any other failure leaves `out` empty.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(size_t(length));
        status = U_ZERO_ERROR;
        length = operation(out.data(), int32_t(out.size()), &status);
    }
    out.resize(U_SUCCESS(status) ? size_t(length) : 0);
}

quint32 workOut(char16_t unit)
{
    // Half of a surrogate pair neither stands alone nor folds on its own, so it gets only the
    // known bit.
    if (QChar::isSurrogate(unit))
        return known;
    quint32 result = known;
    switch (u_getIntPropertyValue(UChar32(unit), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_LF:
        result |= standsAlone;
        break;
    default:
        break;
    }
    std::u16string folded;
    // Folded with standard casing: é (U+00E9) decomposes to e and an acute, the acute is dropped,
    // and the entry holds foldsToOne and 0x0065; ß gives "ss" and a lone combining accent gives
    // nothing, so neither gets foldsToOne.
    appendFold(&unit, 1, false, folded);
    if (folded.size() == 1)
        result |= foldsToOne | folded.front();
    return result;
}

} // namespace

quint32 properties(char16_t unit)
{
    quint32 entry = table[unit].load(std::memory_order_relaxed);
    if (!entry) {
        // Two threads that work out the same entry store the same value.
        entry = workOut(unit);
        table[unit].store(entry, std::memory_order_relaxed);
    }
    return entry;
}

void appendFold(const char16_t *units, qsizetype size, bool dotlessIAsI, std::u16string &out)
{
    const UNormalizer2 *nfd = decomposition();
    thread_local std::u16string first;
    thread_local std::u16string second;
    // Empty input, or no NFD instance, appends nothing.
    if (!nfd || size <= 0)
        return;
    runInto(first, size + 4, [&](UChar *dest, int32_t capacity, UErrorCode *status) {
        return unorm2_normalize(nfd, units, int32_t(size), dest, capacity, status);
    });
    if (dotlessIAsI) {
        for (char16_t &unit : first) {
            if (unit == dotlessI)
                unit = u'i';
        }
    }
    runInto(second, qsizetype(first.size()) + 4, [&](UChar *dest, int32_t capacity, UErrorCode *status) {
        return u_strFoldCase(dest, capacity, first.data(), int32_t(first.size()), U_FOLD_CASE_DEFAULT, status);
    });
    // Folding can give letters with marks (ǰ gives j and a caron): decompose once more.
    runInto(first, qsizetype(second.size()) + 4, [&](UChar *dest, int32_t capacity, UErrorCode *status) {
        return unorm2_normalize(nfd, second.data(), int32_t(second.size()), dest, capacity, status);
    });
    const int32_t length = int32_t(first.size());
    // Steps by code point with U16_NEXT so a surrogate pair is tested and copied whole; every code
    // point that is not a nonspacing mark is appended as its units.
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U16_NEXT(first.data(), i, length, c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            out.append(first, size_t(start), size_t(i - start));
    }
}

} // namespace QuorTextUnits

} // namespace swivra
