import QtQuick
import Swivra

// An on/off switch tinted with the accent. It shows `checked` and asks for the other state with
// toggled(); the owner writes the setting and the binding follows.
Item {
    id: root

    property bool checked: false
    property color accent: Theme.accent

    signal toggled(bool on)

    implicitWidth: 38
    implicitHeight: 22

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? root.accent : Theme.white(0.16)
        border.width: 0.5
        border.color: Theme.white(0.12)
        Behavior on color  {
            ColorAnimation {
                duration: 140
            }
        }
    }
    Rectangle {
        objectName: "switchKnob"
        width: root.height - 4
        height: width
        radius: width / 2
        y: 2
        x: root.checked ? root.width - width - 2 : 2
        color: "white"
        Behavior on x  {
            NumberAnimation {
                duration: 140
                easing.type: Easing.OutCubic
            }
        }
    }
    MouseArea {
        objectName: "switchArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled(!root.checked)
    }
}
