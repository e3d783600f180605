import QtQuick
import Swivra

// A section's status: a dot (success when active) and a short text.
Row {
    id: root

    property bool active: false
    property string text

    spacing: 5

    Rectangle {
        objectName: "statusDot"
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
        color: root.active ? Theme.success : Theme.white(0.32)
    }
    Text {
        objectName: "statusText"
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: root.active ? Theme.white(0.75) : Theme.white(0.45)
        font.pointSize: Theme.pt(11)
        font.weight: Font.Medium
    }
}
