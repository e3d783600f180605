import QtQuick
import Swivra
import QtQuick.Controls

import "GlassColors.js" as GlassColors

// A round icon button that lights up under the pointer.
Item {
    id: root

    property string symbol
    property color tint: "white"
    property real size: 20
    property string helpText

    readonly property real symbolSize: size * 0.44
    readonly property bool hovered: hover.hovered
    // 0 outside, 1 inside; eased over 0.12 s whenever the pointer enters or leaves.
    property real hoverProgress: hovered ? 1 : 0

    signal activated()

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Behavior on hoverProgress {
        NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    HoverHandler {
        id: hover
    }

    Rectangle {
        objectName: "hoverButtonCircle"
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        color: GlassColors.mix(Theme.black(0.45), Theme.white(0.16), root.hoverProgress)
        border.width: 0.5
        border.color: GlassColors.mix(Theme.white(0.1), Theme.white(0.24), root.hoverProgress)
    }

    // The two symbol colours cross-fade, so the tint eases like the circle.
    SymbolImage {
        objectName: "hoverButtonSymbol"
        anchors.centerIn: parent
        name: root.symbol
        size: root.symbolSize
        color: Theme.white(0.72)
        opacity: 1 - root.hoverProgress
    }

    SymbolImage {
        objectName: "hoverButtonSymbolTinted"
        anchors.centerIn: parent
        name: root.symbol
        size: root.symbolSize
        color: root.tint
        opacity: root.hoverProgress
    }

    MouseArea {
        objectName: "hoverButtonArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onClicked: root.activated()
    }

    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.text: helpText
    ToolTip.delay: 700
}
