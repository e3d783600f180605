import QtQuick
import QtQuick.Controls
import Swivra

// A plain capsule button: a label (optionally after a symbol) on a filled capsule.
Item {
    id: root

    property string text
    property string symbol
    property real symbolSize: 11
    property color textColor: "white"
    property color fill: Theme.white(0.06)
    property color stroke: "transparent"
    property real strokeWidth: 0
    property real fontSize: 12
    property int fontWeight: Font.Medium
    property real horizontalPadding: 10
    property real verticalPadding: 4
    property string helpText
    readonly property bool hovered: area.containsMouse

    signal clicked

    implicitWidth: content.implicitWidth + 2 * horizontalPadding
    implicitHeight: content.implicitHeight + 2 * verticalPadding
    opacity: area.pressed ? 0.78 : (enabled ? 1 : 0.5)

    Rectangle {
        objectName: "capsuleFill"
        anchors.fill: parent
        radius: height / 2
        color: root.fill
        border.width: root.strokeWidth
        border.color: root.stroke
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5
        SymbolImage {
            visible: root.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: root.symbolSize
            color: root.textColor
        }
        Text {
            objectName: "capsuleLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text.length > 0
            text: root.text
            color: root.textColor
            font.pointSize: Theme.pt(root.fontSize)
            font.weight: root.fontWeight
        }
    }
    MouseArea {
        id: area
        objectName: "capsuleArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    ToolTip.visible: hovered && helpText.length > 0
    ToolTip.delay: 700
    ToolTip.text: helpText
}
