#include "kit/text/QuorGraphemes.h"

#include "kit/text/QuorTextUnits.h"

#include <algorithm>
#include <memory>
#include <unicode/ubrk.h>

namespace swivra {

namespace {

const UChar nothing[] = { 0 };

// One ICU character iterator per thread, opened on first use: opening one loads its rules, which
// costs far more than segmenting a title.
UBreakIterator *characterIterator()
{
    struct Closer
    {
        void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
    };
    thread_local const std::unique_ptr<UBreakIterator, Closer> iterator([] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator *opened = ubrk_open(UBRK_CHARACTER, "", nothing, 0, &status);
        return U_SUCCESS(status) ? opened : nullptr;
    }());
    return iterator.get();
}

} // namespace

bool quorIsOneUnitPerCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (!QuorTextUnits::isStandalone(c.unicode()))
            return false;
    }
    return true;
}

void quorCharacterEnds(QStringView text, qsizetype limit, std::vector<qsizetype> &ends)
{
    ends.clear();
    if (limit <= 0 || text.isEmpty())
        return;
    // When the units up to the limit, and the one after, each stand alone, each is a character.
    const qsizetype checked = std::min(text.size(), limit + 1);
    if (quorIsOneUnitPerCharacter(text.first(checked))) {
        const qsizetype count = std::min(text.size(), limit);
        ends.reserve(size_t(count));
        for (qsizetype end = 1; end <= count; ++end)
            ends.push_back(end);
        return;
    }
    UBreakIterator *iterator = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    if (iterator)
        ubrk_setText(iterator, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    if (!iterator || U_FAILURE(status)) {
        // Without ICU every unit counts; never expected on a working installation.
        for (qsizetype end = 1; end <= std::min(text.size(), limit); ++end)
            ends.push_back(end);
        return;
    }
    ubrk_first(iterator);
    for (int32_t end = ubrk_next(iterator); end != UBRK_DONE && qsizetype(ends.size()) < limit;
         end = ubrk_next(iterator))
        ends.push_back(end);
    // Leave no pointer to the caller's text behind.
    ubrk_setText(iterator, nothing, 0, &status);
}

qsizetype quorCharacterCount(QStringView text)
{
    if (quorIsOneUnitPerCharacter(text))
        return text.size();
    std::vector<qsizetype> ends;
    quorCharacterEnds(text, text.size(), ends);
    return qsizetype(ends.size());
}

QString quorCharacterPrefix(const QString &text, qsizetype count)
{
    std::vector<qsizetype> ends;
    quorCharacterEnds(text, count, ends);
    return text.left(ends.empty() ? 0 : ends.back());
}

} // namespace swivra
