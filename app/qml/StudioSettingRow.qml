import QtQuick
import Swivra

// A settings row: title and optional subtitle on the leading side, the control on the trailing
// side, and a divider above it unless it is the first row of its surface.
Item {
    id: root

    property string title
    property string subtitle
    property bool showsDivider: true
    property real verticalPadding: 11
    default property alias control: controlSlot.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, controlSlot.childrenRect.height) + 2 * verticalPadding

    Rectangle {
        objectName: "rowDivider"
        visible: root.showsDivider
        x: 16
        width: parent.width - 16
        height: 1
        color: Theme.white(0.07)
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: controlSlot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "rowTitle"
            width: parent.width
            text: root.title
            color: "white"
            font.pointSize: Theme.pt(13)
            elide: Text.ElideRight
        }
        Text {
            objectName: "rowSubtitle"
            width: parent.width
            visible: root.subtitle.length > 0
            text: root.subtitle
            color: Theme.white(0.48)
            font.pointSize: Theme.pt(11)
            wrapMode: Text.WordWrap
        }
    }
    Item {
        id: controlSlot
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
