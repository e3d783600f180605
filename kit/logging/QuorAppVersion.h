#pragma once

#include "kit/foundation/QuorBundle.h"
#include "kit/release/QuorSemVer.h"

#include <QString>
#include <optional>

namespace swivra {

// The version stamp of a running application, carried by every log entry.
struct QuorAppVersion
{
    QString shortVersion; // marketing version, "1.4.2"
    QString buildNumber; // "57"

    // "v1.4.2"
    QString tag() const;
    // "v1.4.2 (57)"
    QString detailedDisplay() const;
    // The short version as a semantic version; absent when it is not one.
    std::optional<QuorSemVer> semVer() const;

    // The bundle's "CFBundleShortVersionString" and "CFBundleVersion" when they are strings that
    // are non-empty after trimming (trimmed), else the fallbacks.
    static QuorAppVersion current(
        const QuorBundle &bundle, const QString &fallbackVersion, const QString &fallbackBuild);
    // The running application with the application's own fallbacks ("1.0.0", "100").
    static QuorAppVersion current();

    friend bool operator==(const QuorAppVersion &, const QuorAppVersion &) = default;
};

} // namespace swivra
