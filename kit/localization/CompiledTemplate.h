#pragma once

#include "kit/localization/GraphemeText.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace swivra {

// A pattern translation: the English pattern with placeholders "{0}", "{1}", ... split into its
// literal pieces, and the translated pattern that the captured values are put into.
struct CompiledTemplate
{
    // Compiles `source`; none when it has no "{0}" or its literals total fewer than 2 characters.
    // Placeholders count only in ascending order of appearance ("{1}" before "{0}" is literal text).
    static std::optional<CompiledTemplate> compile(const QString &source, const QString &target);

    // The translation of `text`, or none when the template does not match it.
    std::optional<QString> apply(const QString &text) const { return apply(GraphemeText(text)); }
    std::optional<QString> apply(const GraphemeText &text) const;

    // The text before "{0}", between consecutive placeholders, and after the last one.
    QStringList sourceLiterals;
    int placeholderCount = 0;
    QString targetTemplate;
    // Characters of all literals together; more literal text means a more specific template.
    qsizetype literalWeight = 0;

    bool operator==(const CompiledTemplate &) const = default;
};

} // namespace swivra
