#include "kit/localization/CompiledTemplate.h"

#include <algorithm>
#include <utility>

namespace swivra {

namespace {

QString placeholder(int index)
{
    return u'{' + QString::number(index) + u'}';
}

// The placeholder "{n}" that starts at `open` (a "{"): its index when it is written in the exact
// form (no sign, no leading zero, no spaces) and names one of `count` values, and its length.
std::optional<std::pair<int, qsizetype>> placeholderAt(QStringView pattern, qsizetype open, qsizetype count)
{
    // No index of a real pattern has this many digits; stopping here keeps the scan short.
    constexpr qsizetype maxDigits = 9;
    qsizetype pos = open + 1;
    qint64 index = 0;
    while (pos < pattern.size() && pos - open - 1 < maxDigits && pattern[pos] >= u'0' && pattern[pos] <= u'9') {
        if (pos > open + 1 && index == 0)
            return std::nullopt; // a leading zero
        index = index * 10 + (pattern[pos].unicode() - u'0');
        ++pos;
    }
    if (pos == open + 1 || pos >= pattern.size() || pattern[pos] != u'}' || index >= count)
        return std::nullopt;
    return std::pair { int(index), pos + 1 - open };
}

// Puts each value in for its placeholder in one pass over the translated pattern, so that a value
// that itself contains text like "{1}" is never substituted again. Each character of the pattern
// is looked at a bounded number of times. None when the result would pass `maxSize` characters.
std::optional<QString> substitute(QStringView pattern, const QList<QStringView> &values, qsizetype maxSize)
{
    QString result;
    result.reserve(std::min(maxSize, pattern.size() + 16 * values.size()));
    const auto add = [&result, maxSize](QStringView piece) {
        if (piece.size() > maxSize - result.size())
            return false;
        result += piece;
        return true;
    };
    qsizetype pos = 0; // start of the literal text not yet copied
    qsizetype scan = 0;
    while (true) {
        const qsizetype open = pattern.indexOf(u'{', scan);
        if (open < 0)
            break;
        const auto found = placeholderAt(pattern, open, values.size());
        if (!found) {
            scan = open + 1;
            continue;
        }
        if (!add(pattern.sliced(pos, open - pos)) || !add(values[found->first]))
            return std::nullopt;
        pos = scan = open + found->second;
    }
    if (!add(pattern.sliced(pos)))
        return std::nullopt;
    return result;
}

} // namespace

std::optional<CompiledTemplate> CompiledTemplate::compile(const QString &source, const QString &target)
{
    CompiledTemplate compiled;
    qsizetype position = 0;
    int n = 0;
    while (true) {
        const QString marker = placeholder(n);
        const qsizetype match = source.indexOf(marker, position);
        if (match < 0)
            break;
        compiled.sourceLiterals.append(source.sliced(position, match - position));
        position = match + marker.size();
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    compiled.sourceLiterals.append(source.sliced(position));
    for (const QString &literal : std::as_const(compiled.sourceLiterals))
        compiled.literalWeight += GraphemeText::countOf(literal);
    if (compiled.literalWeight < 2)
        return std::nullopt;
    compiled.placeholderCount = n;
    compiled.targetTemplate = target;
    return compiled;
}

std::optional<QString> CompiledTemplate::apply(const GraphemeText &text) const
{
    if (text.count() < literalWeight)
        return std::nullopt;
    const QString &first = sourceLiterals.first();
    const QString &last = sourceLiterals.last();
    if (!first.isEmpty() && !text.startsWith(first))
        return std::nullopt;
    if (!last.isEmpty() && !text.endsWith(last))
        return std::nullopt;
    const QStringView whole = text.text();
    qsizetype start = first.size();
    const qsizetype end = whole.size() - last.size();
    if (end < start)
        return std::nullopt;

    QList<QStringView> values;
    values.reserve(placeholderCount);
    for (int i = 1; i < placeholderCount; ++i) {
        const QString &middle = sourceLiterals[i];
        if (middle.isEmpty())
            return std::nullopt;
        const qsizetype found = text.indexOf(middle, start, end);
        if (found < 0 || found == start)
            return std::nullopt;
        values.append(whole.sliced(start, found - start));
        start = found + middle.size();
    }
    if (end <= start)
        return std::nullopt;
    values.append(whole.sliced(start, end - start));
    return substitute(targetTemplate, values, maxResultSize(whole.size()));
}

} // namespace swivra
