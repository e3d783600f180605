import QtQuick
import Swivra

// One permission: a dot (success when granted, warning otherwise), its title and explanation,
// and either "Granted" or its buttons.
Item {
    id: root

    property bool granted: false
    property string title
    property string explanation
    property string grantedText
    property string primaryText
    property string secondaryText
    property bool showsDivider: true

    signal primaryClicked
    signal secondaryClicked

    width: parent ? parent.width : implicitWidth
    height: visible ? Math.max(texts.implicitHeight, trailing.height) + 24 : 0

    Rectangle {
        visible: root.showsDivider
        x: 16
        width: parent.width - 16
        height: 1
        color: Theme.white(0.07)
    }
    Rectangle {
        id: dot
        objectName: "permissionDot"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: root.granted ? Theme.success : Theme.warning
    }
    Column {
        id: texts
        anchors.left: dot.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: root.title
            color: "white"
            font.pointSize: Theme.pt(13)
            font.weight: Font.Medium
        }
        Text {
            width: parent.width
            text: root.explanation
            color: Theme.white(0.5)
            font.pointSize: Theme.pt(11)
            wrapMode: Text.WordWrap
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.granted ? grantedLabel.implicitWidth : buttons.implicitWidth
        height: root.granted ? grantedLabel.implicitHeight : buttons.implicitHeight
        Text {
            id: grantedLabel
            objectName: "permissionGranted"
            visible: root.granted
            text: root.grantedText
            color: Theme.success
            font.pointSize: Theme.pt(11)
            font.weight: Font.Medium
        }
        Row {
            id: buttons
            visible: !root.granted
            spacing: 6
            QuorGlassButton {
                objectName: "permissionSecondary"
                visible: root.secondaryText.length > 0
                text: root.secondaryText
                onClicked: root.secondaryClicked()
            }
            QuorGlassButton {
                objectName: "permissionPrimary"
                text: root.primaryText
                onClicked: root.primaryClicked()
            }
        }
    }
}
