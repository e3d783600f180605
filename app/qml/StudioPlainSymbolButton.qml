import QtQuick
import QtQuick.Controls
import Swivra

// A plain button that is only its symbol, brightened while hovered.
Item {
    id: root

    property string symbol
    property real size: 11
    property color tint: "white"
    property string helpText
    readonly property bool hovered: area.containsMouse

    signal activated

    implicitWidth: size + 6
    implicitHeight: size + 6
    opacity: area.pressed ? 0.6 : 1

    SymbolImage {
        objectName: "plainSymbol"
        anchors.centerIn: parent
        name: root.symbol
        size: root.size
        color: root.hovered ? Qt.lighter(root.tint, 1.5) : root.tint
    }
    MouseArea {
        id: area
        objectName: "plainSymbolArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.delay: 700
    ToolTip.text: helpText
}
