#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

namespace swivra {

// An application bundle installed on the simulated desktop that need not be running (a Dock item
// may stand for it). Running applications count as installed by themselves.
struct SimInstalledApplication
{
    QString bundleIdentifier;
    QString name;
    // Defaults to file:///Applications/<name>.app when empty.
    QUrl bundleURL;
    QColor iconColor = QColor(0x8a, 0x8f, 0x98);

    friend bool operator==(const SimInstalledApplication &, const SimInstalledApplication &) = default;
};

} // namespace swivra
