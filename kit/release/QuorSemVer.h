#pragma once

#include "kit/foundation/QuorResult.h"
#include "kit/release/QuorSemVerError.h"
#include "kit/release/QuorVersionBumpKind.h"

#include <QJsonObject>
#include <QString>
#include <compare>
#include <optional>

namespace swivra {

// A semantic version MAJOR.MINOR.PATCH (no pre-release or build parts), ordered by its numbers.
class QuorSemVer
{
public:
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    // Trimmed, one leading "v" or "V" dropped, then exactly three non-negative base-10 numbers
    // separated by "."; absent otherwise (also for a number too large to hold).
    static std::optional<QuorSemVer> parsing(const QString &text);
    // The same, failing with invalidFormat and the input.
    static QuorResult<QuorSemVer, QuorSemVerError> parse(const QString &text);

    // "1.2.3"
    QString description() const;
    // build: unchanged; patch +1; minor +1 with patch 0; major +1 with minor and patch 0.
    // Fails with bumpOutOfRange when the number to raise is already the largest one.
    QuorResult<QuorSemVer, QuorSemVerError> bumped(QuorVersionBumpKind kind) const;

    // The release policy: never backwards, one step of the requested kind at a time. A bump that
    // cannot be made from `from` is refused with bumpOutOfRange (after the downgrade check).
    static QuorResult<void, QuorSemVerError> validateTransition(
        const QuorSemVer &from, const QuorSemVer &to, QuorVersionBumpKind kind);

    QJsonObject toJson() const;
    // Keys major, minor and patch, each a non-negative integer.
    static std::optional<QuorSemVer> fromJson(const QJsonObject &object);

    friend bool operator==(const QuorSemVer &, const QuorSemVer &) = default;
    friend auto operator<=>(const QuorSemVer &, const QuorSemVer &) = default;
};

size_t qHash(const QuorSemVer &version, size_t seed = 0) noexcept;

} // namespace swivra
