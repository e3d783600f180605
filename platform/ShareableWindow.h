#pragma once

#include <QRectF>
#include <QString>
#include <optional>

namespace swivra {

// One window the capture service is able to capture.
struct ShareableWindow
{
    // The window server's window number (WindowServerEntry::windowNumber).
    quint32 windowID = 0;
    // Points, global, origin at the top-left corner of the primary display, y downward.
    QRectF frame;
    std::optional<QString> title;
    std::optional<qint32> owningPID;
    bool isOnScreen = false;

    friend bool operator==(const ShareableWindow &, const ShareableWindow &) = default;
};

} // namespace swivra
