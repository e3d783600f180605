/*
 * Builds process errors through one factory per kind, each setting only the fields its kind uses,
 * and turns them into English or Turkish text through quorText.
 */
#include "kit/system/QuorProcessError.h"

#include "kit/localization/QuorText.h"

namespace swivra {

QuorProcessError QuorProcessError::binaryNotFound(QString name)
{
    QuorProcessError error;
    error.kind = Kind::binaryNotFound;
    error.name = std::move(name);
    return error;
}

QuorProcessError QuorProcessError::nonZeroExit(qint32 code, QString stderrText)
{
    QuorProcessError error;
    error.kind = Kind::nonZeroExit;
    error.code = code;
    error.stderrText = std::move(stderrText);
    return error;
}

QuorProcessError QuorProcessError::cancelled()
{
    // A default-constructed error already has kind cancelled and empty fields.
    return QuorProcessError();
}

QuorProcessError QuorProcessError::launchFailed(QString name, int systemErrorCode, QString systemMessage)
{
    QuorProcessError error;
    error.kind = Kind::launchFailed;
    error.name = std::move(name);
    error.systemErrorCode = systemErrorCode;
    error.systemMessage = std::move(systemMessage);
    return error;
}

QString QuorProcessError::description() const
{
    return description(QuorLanguage::current());
}

QString QuorProcessError::description(QuorLanguage language) const
{
    switch (kind) {
    case Kind::binaryNotFound:
        return quorText(u"Required executable '" % name % u"' was not found.",
            u"Gerekli '" % name % u"' aracı bulunamadı.", language);
    case Kind::nonZeroExit: {
        // The tool's own words say more than its number.
        const QString trimmed = stderrText.trimmed();
        // Stderr made only of whitespace counts as empty: code 2 with stderr "\n" gives "Process
        // exited with code 2."
        if (!trimmed.isEmpty())
            return trimmed;
        const QString text = u"Process exited with code " % QString::number(code) % u'.';
        // Both languages get the same text.
        return quorText(text, text, language);
    }
    case Kind::cancelled:
        return quorText(QStringLiteral("Operation cancelled."), QStringLiteral("İşlem iptal edildi."), language);
    case Kind::launchFailed:
        return quorText(u"Could not launch '" % name % u"': " % systemMessage % u'.',
            u"'" % name % u"' başlatılamadı: " % systemMessage % u'.', language);
    }
    // Reached only when kind holds a value outside its enumerators; the answer is then an empty
    // string.
    return {};
}

} // namespace swivra
