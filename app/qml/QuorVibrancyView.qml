import QtQuick
import Swivra

// The translucent material under a panel's content. The blur of the desktop behind the panel is
// the compositor's work on Linux; this layer is the dark tint of the material, always active
// (it does not follow window focus), in the dark appearance.
Item {
    id: root

    // hudWindow, popover, menu, sidebar, windowBackground or underWindowBackground.
    property string material: "hudWindow"
    // behindWindow (the desktop shows through) or withinWindow (the window's content does).
    property string blendingMode: "behindWindow"
    property real cornerRadius: 0
    readonly property bool active: true

    readonly property color tint: {
        switch (material) {
        case "popover": return Qt.rgba(0.118, 0.125, 0.141, 0.80)
        case "menu": return Qt.rgba(0.125, 0.133, 0.149, 0.86)
        case "sidebar": return Qt.rgba(0.102, 0.110, 0.125, 0.76)
        case "windowBackground": return Qt.rgba(0.118, 0.118, 0.118, 1.0)
        case "underWindowBackground": return Qt.rgba(0.078, 0.078, 0.078, 0.90)
        default: return Qt.rgba(0.086, 0.094, 0.110, 0.55)
        }
    }

    GlassSurface {
        objectName: "vibrancyLayer"
        anchors.fill: parent
        radius: root.cornerRadius
        // Within a window the content under it is already dark; a lighter hand keeps it visible.
        baseColor: root.blendingMode === "withinWindow" ? Theme.withOpacity(root.tint, 0.8) : root.tint
    }
}
