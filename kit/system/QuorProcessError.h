#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>
#include <QtGlobal>

namespace swivra {

// Why running a tool did not give a result, with a description in the user's language.
class QuorProcessError
{
public:
    enum class Kind {
        // A tool the caller needs is missing (`name`); built by callers that look for it.
        binaryNotFound,
        // The tool ran and exited with `code` != 0, saying `stderrText`; built by callers that
        // treat that as an error (the runner itself returns such runs as results).
        nonZeroExit,
        cancelled,
        // The system could not start `name` (the executable): `systemErrorCode` is its errno and
        // `systemMessage` its own words.
        launchFailed,
    };

    static QuorProcessError binaryNotFound(QString name);
    static QuorProcessError nonZeroExit(qint32 code, QString stderrText);
    static QuorProcessError cancelled();
    static QuorProcessError launchFailed(QString name, int systemErrorCode, QString systemMessage);

    // In QuorLanguage::current().
    QString description() const;
    QString description(QuorLanguage language) const;

    Kind kind = Kind::cancelled;
    QString name;
    qint32 code = 0;
    QString stderrText;
    int systemErrorCode = 0;
    QString systemMessage;

    friend bool operator==(const QuorProcessError &, const QuorProcessError &) = default;
};

} // namespace swivra
