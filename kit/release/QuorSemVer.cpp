/*
 * Parses, prints, bumps and validates three-number versions and converts them to and from JSON.
 * Parsing relies on parseComponent, which refuses anything but ASCII digits and any value beyond
 * qint64; bumping relies on incremented, which refuses a number already at its maximum.
 * validateTransition accepts only the exact result of bumped and sorts refusals into downgrade,
 * out-of-range, multi-step or wrong-kind, in that order.
 */
#include "kit/release/QuorSemVer.h"

#include "kit/foundation/QuorJson.h"

#include <QHashFunctions>
#include <limits>

namespace swivra {

namespace {

// Leading zeros pass ("007" is 7), while an empty part or a sign is refused.
std::optional<qint64> parseComponent(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // The bound is checked before multiplying: with value 922337203685477580, digit 7 still
        // fits and yields the largest qint64, while digit 8 exceeds the bound 922337203685477579
        // and is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<qint64> incremented(qint64 value)
{
    if (value == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return value + 1;
}

} // namespace

std::optional<QuorSemVer> QuorSemVer::parsing(const QString &text)
{
    // Only one prefix letter is dropped, so "vv1.2.3" fails; keeping empty parts makes "1.2.3."
    // yield four parts and fail.
    QStringView rest = QStringView(text).trimmed();
    if (rest.startsWith(u'v') || rest.startsWith(u'V'))
        rest = rest.sliced(1);
    const auto parts = rest.split(u'.', Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    const auto major = parseComponent(parts[0]);
    const auto minor = parseComponent(parts[1]);
    const auto patch = parseComponent(parts[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    return QuorSemVer { *major, *minor, *patch };
}

QuorResult<QuorSemVer, QuorSemVerError> QuorSemVer::parse(const QString &text)
{
    if (const auto version = parsing(text))
        return *version;
    return QuorResult<QuorSemVer, QuorSemVerError>::failure(QuorSemVerError::invalidFormatOf(text));
}

QString QuorSemVer::description() const
{
    return QString::number(major) % u'.' % QString::number(minor) % u'.' % QString::number(patch);
}

// Example: 1.2.3 gives 1.2.4 for patch, 1.3.0 for minor and 2.0.0 for major; build never fails.
QuorResult<QuorSemVer, QuorSemVerError> QuorSemVer::bumped(QuorVersionBumpKind kind) const
{
    std::optional<QuorSemVer> next;
    switch (kind) {
    case QuorVersionBumpKind::build:
        return *this;
    case QuorVersionBumpKind::patch:
        if (const auto raised = incremented(patch))
            next = QuorSemVer { major, minor, *raised };
        break;
    case QuorVersionBumpKind::minor:
        if (const auto raised = incremented(minor))
            next = QuorSemVer { major, *raised, 0 };
        break;
    case QuorVersionBumpKind::major:
        if (const auto raised = incremented(major))
            next = QuorSemVer { *raised, 0, 0 };
        break;
    }
    if (!next)
        return QuorResult<QuorSemVer, QuorSemVerError>::failure(QuorSemVerError::outOfRange(kind, description()));
    return *next;
}

QuorResult<void, QuorSemVerError> QuorSemVer::validateTransition(
    const QuorSemVer &from, const QuorSemVer &to, QuorVersionBumpKind kind)
{
    using Result = QuorResult<void, QuorSemVerError>;
    if (to < from)
        return Result::failure(QuorSemVerError::downgrade(from.description(), to.description()));
    const auto bump = from.bumped(kind);
    if (!bump)
        return Result::failure(QuorSemVerError::outOfRange(kind, from.description(), to.description()));
    // A build bump therefore passes only when the version stays the same.
    if (to == *bump)
        return {};
    // Both sides are non-negative, so the differences cannot overflow.
    const auto distance = [](qint64 a, qint64 b) { return a > b ? a - b : b - a; };
    // Only the highest differing number is measured: 1.2.3 to 1.2.5 or to 3.0.0 is multi-step,
    // while 1.2.3 to 2.5.7 with major, or to 1.3.0 with patch, falls through to the wrong-kind
    // error.
    const bool multiStep = distance(to.major, from.major) >= 2
        || (to.major == from.major && distance(to.minor, from.minor) >= 2)
        || (to.major == from.major && to.minor == from.minor && distance(to.patch, from.patch) >= 2);
    if (multiStep)
        return Result::failure(QuorSemVerError::multiStepJump(from.description(), to.description()));
    return Result::failure(QuorSemVerError::unexpectedBump(kind, from.description(), to.description()));
}

QJsonObject QuorSemVer::toJson() const
{
    return { { QStringLiteral("major"), major }, { QStringLiteral("minor"), minor },
        { QStringLiteral("patch"), patch } };
}

std::optional<QuorSemVer> QuorSemVer::fromJson(const QJsonObject &object)
{
    QuorSemVer version;
    for (const auto &[key, field] : { std::pair { u"major", &version.major }, std::pair { u"minor", &version.minor },
             std::pair { u"patch", &version.patch } }) {
        const auto number = quorJsonInteger(object.value(QStringView(key)));
        // Any key that is not a non-negative integer refuses the whole object, so no partly filled
        // version is returned.
        if (!number || *number < 0)
            return std::nullopt;
        *field = *number;
    }
    return version;
}

size_t qHash(const QuorSemVer &version, size_t seed) noexcept
{
    // Uses all three numbers, as operator== does, so equal versions hash alike.
    return qHashMulti(seed, version.major, version.minor, version.patch);
}

} // namespace swivra
