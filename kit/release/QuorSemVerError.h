#pragma once

#include "kit/release/QuorVersionBumpKind.h"

#include <QString>

namespace swivra {

// Why a version string or a version transition was refused.
struct QuorSemVerError
{
    enum Case : unsigned char { invalidFormat, downgradeNotAllowed, multiStepJumpBlocked, unexpectedBumpKind };

    Case kind = invalidFormat;
    QString input; // invalidFormat
    QString from; // the transitions
    QString to;
    QuorVersionBumpKind expected = QuorVersionBumpKind::patch; // unexpectedBumpKind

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

    // The release tooling's own wording, in English.
    QString localizedDescription() const;

    friend bool operator==(const QuorSemVerError &, const QuorSemVerError &) = default;
};

} // namespace swivra
