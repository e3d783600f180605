import QtQuick
import Swivra

// A stepper within [from, to]: minus, the current number, plus. It asks for a new value with
// stepped(value); the owner writes the setting and `value` follows.
Item {
    id: root

    property int value: 0
    property int from: 0
    property int to: 10

    signal stepped(int value)

    implicitWidth: 96
    implicitHeight: 26

    Text {
        objectName: "stepperValue"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.value
        color: "white"
        font.pointSize: Theme.pt(13)
    }
    Rectangle {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 58
        height: 22
        radius: 6
        color: Theme.white(0.1)
        border.width: 0.5
        border.color: Theme.white(0.14)
        Rectangle {
            anchors.centerIn: parent
            width: 1
            height: 12
            color: Theme.white(0.18)
        }
        Repeater {
            model: [{
                    "key": "decrement",
                    "delta": -1,
                    "glyph": "−"
                }, {
                    "key": "increment",
                    "delta": 1,
                    "glyph": "+"
                }]
            Item {
                required property var modelData
                required property int index
                readonly property bool allowed: modelData.delta < 0 ? root.value > root.from : root.value < root.to
                objectName: "stepper_" + modelData.key
                x: index * 29
                width: 29
                height: 22
                opacity: allowed ? 1 : 0.35
                Text {
                    anchors.centerIn: parent
                    text: modelData.glyph
                    color: "white"
                    font.pointSize: Theme.pt(13)
                    font.weight: Font.Medium
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.allowed
                    onClicked: root.stepped(Math.max(root.from, Math.min(root.to, root.value + parent.modelData.delta)))
                }
            }
        }
    }
}
