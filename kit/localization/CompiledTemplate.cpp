/*
 * Turns an English pattern with numbered placeholders into its literal pieces, and uses them to
 * recognise English text and rebuild it in the translated pattern. compile() walks "{0}", "{1}",
 * ... in order and records the literals around them. apply() checks the first and last literals
 * against the ends of the text, then finds each middle literal on character boundaries, capturing
 * the spans between them as values. substitute() puts those values into the target in one pass.
 */
#include "kit/localization/CompiledTemplate.h"

namespace swivra {

namespace {

QString placeholder(int index)
{
    return u'{' + QString::number(index) + u'}';
}

// Puts each value in for its placeholder in one pass over the translated pattern, so that a value
// that itself contains text like "{1}" is never substituted again.
QString substitute(const QString &pattern, const QList<QStringView> &values)
{
    QString result;
    // Reserves about 16 extra code units per value; this only saves reallocations.
    result.reserve(pattern.size() + 16 * values.size());
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const qsizetype open = pattern.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = pattern.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        const QStringView digits = QStringView(pattern).sliced(open + 1, close - open - 1);
        bool isNumber = false;
        const int index = digits.toInt(&isNumber);
        // Only the exact forms "{0}", "{1}", ...: no sign, no leading zeros, no spaces.
        if (isNumber && index >= 0 && index < values.size() && digits == QString::number(index)) {
            result += QStringView(pattern).sliced(pos, open - pos);
            result += values[index];
            pos = close + 1;
        } else {
            // Not a usable placeholder: copy up to and including this '{' and resume just after
            // it, so a later '{' inside the same braces, as in "{x{0}", is still tried.
            result += QStringView(pattern).sliced(pos, open + 1 - pos);
            pos = open + 1;
        }
    }
    // Copies whatever follows the last substitution, including any '{' without a closing '}'.
    result += QStringView(pattern).sliced(pos);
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
        // Searches on from the end of the previous match, so in "{1} {0}" the "{0}" is found
        // first, no "{1}" follows it, n stops at 1 and the literals are "{1} " and "".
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
    // With n placeholders there are n + 1 literals; the first and last may be empty.
    for (const QString &literal : std::as_const(compiled.sourceLiterals))
        compiled.literalWeight += GraphemeText::countOf(literal);
    // For example "{0}:" has weight 1 and is rejected, while "{0}: {1}" has weight 2 and is kept.
    if (compiled.literalWeight < 2)
        return std::nullopt;
    compiled.placeholderCount = n;
    compiled.targetTemplate = target;
    return compiled;
}

std::optional<QString> CompiledTemplate::apply(const GraphemeText &text) const
{
    // Every literal must appear in the text, so text with fewer characters than the literals
    // together cannot match.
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
    // start and end bound the region holding the values; "Open {0}." applied to "Open x." gives
    // start 5 and end 6, so the value is "x".
    const qsizetype end = whole.size() - last.size();
    if (end < start)
        return std::nullopt;

    QList<QStringView> values;
    values.reserve(placeholderCount);
    for (int i = 1; i < placeholderCount; ++i) {
        const QString &middle = sourceLiterals[i];
        // An empty middle literal means two adjacent placeholders with no text to split them, so
        // such templates never match.
        if (middle.isEmpty())
            return std::nullopt;
        const qsizetype found = text.indexOf(middle, start, end);
        // found == start would leave the previous value empty; taking the first occurrence keeps
        // each earlier value as short as possible.
        if (found < 0 || found == start)
            return std::nullopt;
        values.append(whole.sliced(start, found - start));
        start = found + middle.size();
    }
    // The last value must also be non-empty.
    if (end <= start)
        return std::nullopt;
    values.append(whole.sliced(start, end - start));
    return substitute(targetTemplate, values);
}

} // namespace swivra
