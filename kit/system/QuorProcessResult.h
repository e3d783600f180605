#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace swivra {

// What a finished tool left behind: its termination status and the captured bytes of its two
// output streams (each the last 32 KiB unless the run asked for all of standard output).
//
// The byte fields are named stdoutData and stderrData because `stdout` and `stderr` are macros of
// the C library on several platforms.
struct QuorProcessResult
{
    // The exit status, or for a tool killed by a signal, the signal's number.
    qint32 exitCode = 0;
    QByteArray stdoutData;
    QByteArray stderrData;

    // The bytes decoded as UTF-8, each invalid sequence replaced by U+FFFD.
    QString stdoutString() const { return QString::fromUtf8(stdoutData); }
    QString stderrString() const { return QString::fromUtf8(stderrData); }

    friend bool operator==(const QuorProcessResult &, const QuorProcessResult &) = default;
};

} // namespace swivra
