#pragma once

#include "backends/sim/SimAccessibilityStaging.h"

#include <QString>
#include <QUrl>

namespace swivra {

// One item of the simulated Dock.
struct SimDockItem
{
    enum class Kind {
        application, // subrole "AXApplicationDockItem"
        folder, // "AXFolderDockItem"
        trash, // "AXTrashDockItem"
        separator, // "AXSeparatorDockItem"
    };

    Kind kind = Kind::application;
    // For an application item: the application it starts, running or only installed. The title
    // and URL default to that application's name and bundle location.
    QString bundleIdentifier;
    // "AXTitle"; empty takes the application's name.
    QString title;
    // "AXURL"; empty takes the application's bundle location.
    QUrl url;
    // Report "AXURL" as a string instead of a URL (some items do).
    bool urlAsString = false;
    // A status label drawn over the icon's top-right corner ("3" unread). It is a child element
    // of the item: the deepest element under that corner is the label, not the item.
    QString badge;
    SimAccessibilityStaging accessibilityStaging;

    friend bool operator==(const SimDockItem &, const SimDockItem &) = default;
};

} // namespace swivra
