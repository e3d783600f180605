#pragma once

#include "kit/release/QuorVersionBumpKind.h"

#include <QString>

namespace swivra {

// Why a version string or a version transition was refused.
struct QuorSemVerError
{
    enum Case : unsigned char {
        invalidFormat,
        downgradeNotAllowed,
        multiStepJumpBlocked,
        unexpectedBumpKind,
        // The number the bump raises is already the largest a version can hold.
        bumpOutOfRange,
    };

    Case kind = invalidFormat;
    QString input; // invalidFormat
    QString from; // the transitions; bumpOutOfRange: the version that cannot be bumped
    QString to;
    QuorVersionBumpKind expected = QuorVersionBumpKind::patch; // unexpectedBumpKind, bumpOutOfRange

    static QuorSemVerError invalidFormatOf(QString input)
    {
        return { .kind = invalidFormat, .input = std::move(input) };
    }
    static QuorSemVerError downgrade(QString from, QString to)
    {
        return { .kind = downgradeNotAllowed, .from = std::move(from), .to = std::move(to) };
    }
    static QuorSemVerError multiStepJump(QString from, QString to)
    {
        return { .kind = multiStepJumpBlocked, .from = std::move(from), .to = std::move(to) };
    }
    static QuorSemVerError unexpectedBump(QuorVersionBumpKind expected, QString from, QString to)
    {
        return { .kind = unexpectedBumpKind, .from = std::move(from), .to = std::move(to), .expected = expected };
    }

    static QuorSemVerError outOfRange(QuorVersionBumpKind kind, QString from, QString to = {})
    {
        return { .kind = bumpOutOfRange, .from = std::move(from), .to = std::move(to), .expected = kind };
    }

    // The release tooling's own wording, in English.
    QString localizedDescription() const;

    friend bool operator==(const QuorSemVerError &, const QuorSemVerError &) = default;
};

} // namespace swivra
