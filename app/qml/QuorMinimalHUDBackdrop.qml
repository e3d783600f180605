import QtQuick
import Swivra

// The rounded glass behind the switcher HUD (radius 20) and the Dock strip (radius 16): the HUD
// material, the ground's three stops at 0.32, 0.38 and 0.52 from top-left to bottom-right, black
// at 0.28, clipped to the rounded rectangle and outlined inside with a 0.75-point stroke fading
// from white 0.26 at the top through 0.1 to 0.06 at the bottom.
Item {
    id: root

    property real cornerRadius: 20

    QuorVibrancyView {
        objectName: "backdropVibrancy"
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        material: "hudWindow"
        blendingMode: "behindWindow"
    }

    GlassSurface {
        objectName: "backdropGlass"
        anchors.fill: parent
        radius: root.cornerRadius
        gradientColors: [Theme.withOpacity(Theme.groundTopLeft, 0.32), Theme.withOpacity(Theme.groundMiddle, 0.38),
            Theme.withOpacity(Theme.groundBottomRight, 0.52)]
        overlayColor: Theme.black(0.28)
        strokeWidth: 0.75
        strokeColors: [Theme.white(0.26), Theme.white(0.1), Theme.white(0.06)]
    }
}
