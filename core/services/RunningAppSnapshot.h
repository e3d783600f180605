#pragma once

#include <QString>

namespace swivra {

// One application whose windows an enumeration lists, as it was when the list was built.
struct RunningAppSnapshot
{
    qint32 pid = 0;
    // The localized name, or the bundle identifier when the application has no name.
    QString appName;
    // May be empty.
    QString bundleID;
    bool isHidden = false;
    // It was the frontmost application.
    bool isActive = false;

    friend bool operator==(const RunningAppSnapshot &, const RunningAppSnapshot &) = default;
};

} // namespace swivra
