#pragma once

#include "backends/sim/SimAccessibilityStaging.h"

#include <QColor>
#include <QFlags>
#include <QRectF>
#include <QString>

namespace swivra {

// One window of the simulated desktop.
struct SimWindow
{
    // Fields of the window server's entry that the server leaves out for this window (a real
    // server omits some for some windows; consumers must cope).
    enum class ServerField {
        windowNumber = 0x1,
        ownerPID = 0x2,
        ownerName = 0x4,
        layer = 0x8,
        alpha = 0x10,
        bounds = 0x20,
        isOnScreen = 0x40,
        name = 0x80,
    };
    Q_DECLARE_FLAGS(ServerFields, ServerField)

    // What pressing the close button does.
    enum class CloseBehaviour {
        closes,
        // The press is accepted but the window stays (it asks about unsaved changes).
        staysOpen,
    };

    // The window server's number; 0 asks the desktop to pick a free one. Unique on the desktop.
    quint32 windowNumber = 0;
    qint32 ownerPID = 0;
    QString title;
    // Points, origin at the top-left corner of the primary display, y down.
    QRectF frame;
    // 0 for ordinary application windows.
    int layer = 0;
    double alpha = 1.0;
    bool isMinimized = false;
    // False: the window lives on another virtual desktop: off screen, and absent from its
    // application's accessibility window list (as the platform does for other spaces).
    bool isOnActiveSpace = true;

    QString role = QStringLiteral("AXWindow");
    // "AXStandardWindow", "AXDialog", "AXFloatingWindow", or anything else ("AXSystemDialog",
    // "AXUnknown"); empty: the window reports no subrole.
    QString subrole = QStringLiteral("AXStandardWindow");
    bool hasCloseButton = true;
    CloseBehaviour closeBehaviour = CloseBehaviour::closes;
    // False: writing "AXMinimized" is refused (`unsupported`), as for a panel that cannot be
    // minimized.
    bool canMinimize = true;

    // The colour captured images are drawn in.
    QColor color = QColor(0x6c, 0x8e, 0xbf);

    // False: the window server does not list the window (known only to the accessibility tree).
    bool isListedByWindowServer = true;
    // False: the application leaves the window out of its "AXWindows" list.
    bool isListedByAccessibility = true;
    // A desktop element (the desktop picture, desktop icons): never in the window server's list,
    // in the capture service's content unless desktop windows are excluded.
    bool isDesktopElement = false;
    ServerFields omittedServerFields;
    // False: the capture service lists the window but every capture of it fails.
    bool isCapturable = true;
    SimAccessibilityStaging accessibilityStaging;

    // A title from raw bytes as another process sets it: UTF-8, invalid sequences become U+FFFD.
    void setTitleBytes(const QByteArray &bytes) { title = QString::fromUtf8(bytes); }

    friend bool operator==(const SimWindow &, const SimWindow &) = default;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SimWindow::ServerFields)

} // namespace swivra
