/*
 * Formats an application's version stamp as a tag and as display text, parses it as a semantic
 * version, and reads it from a bundle's two version keys, using fallbacks when a key is missing.
 */
#include "kit/logging/QuorAppVersion.h"

#include "kit/release/QuorSemVer.h"

namespace swivra {

QString QuorAppVersion::tag() const
{
    return u'v' % shortVersion;
}

QString QuorAppVersion::detailedDisplay() const
{
    return u'v' % shortVersion % u" (" % buildNumber % u')';
}

std::optional<QuorSemVer> QuorAppVersion::semVer() const
{
    return QuorSemVer::parsing(shortVersion);
}

QuorAppVersion QuorAppVersion::current(
    const QuorBundle &bundle, const QString &fallbackVersion, const QString &fallbackBuild)
{
    return {
        .shortVersion = bundle.trimmedString(QStringLiteral("CFBundleShortVersionString")).value_or(fallbackVersion),
        .buildNumber = bundle.trimmedString(QStringLiteral("CFBundleVersion")).value_or(fallbackBuild),
    };
}

QuorAppVersion QuorAppVersion::current()
{
    // Delegates to the bundle overload with the main bundle, so a missing key still yields a
    // usable stamp.
    return current(QuorBundle::main(), QStringLiteral("1.0.0"), QStringLiteral("100"));
}

} // namespace swivra
