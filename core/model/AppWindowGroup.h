#pragma once

#include "core/model/TabWindowItem.h"

#include <QList>
#include <QString>

namespace swivra {

// The windows of one application, in the order they were listed.
struct AppWindowGroup
{
    QString bundleID;
    QString appName;
    qint32 pid = 0;
    QList<TabWindowItem> windows;

    // "<bundleID>-<pid>", for example "com.example.editor-412".
    QString id() const;

    // Compares all four fields.
    friend bool operator==(const AppWindowGroup &a, const AppWindowGroup &b) noexcept;
};

size_t qHash(const AppWindowGroup &group, size_t seed = 0) noexcept;

} // namespace swivra
