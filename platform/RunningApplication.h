#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

namespace swivra {

// One running application as the workspace saw it when asked: a snapshot, so later changes (it
// hides, quits) show only in the next answer. Actions go through Workspace by `pid`.
struct RunningApplication
{
    enum class ActivationPolicy {
        // An ordinary application: it appears in the Dock and may have windows.
        regular,
        // No Dock icon, but it may show windows and menus (menu bar extras, agents).
        accessory,
        // Never shows any interface (background services).
        prohibited,
    };

    qint32 pid = 0;
    // The name shown to the user, in the user's language; empty when the application has none.
    QString localizedName;
    // Reverse-DNS identifier of its bundle; empty when it has none.
    QString bundleIdentifier;
    // Where its bundle lies; empty when it has none.
    QUrl bundleURL;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isHidden = false;
    bool isTerminated = false;
    // Its icon; a null image when it has none. Implicitly shared, so copies are cheap.
    QImage icon;

    friend bool operator==(const RunningApplication &a, const RunningApplication &b)
    {
        return a.pid == b.pid && a.localizedName == b.localizedName && a.bundleIdentifier == b.bundleIdentifier
            && a.bundleURL == b.bundleURL && a.activationPolicy == b.activationPolicy && a.isHidden == b.isHidden
            && a.isTerminated == b.isTerminated && (a.icon.cacheKey() == b.icon.cacheKey() || a.icon == b.icon);
    }
};

} // namespace swivra
