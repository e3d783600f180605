import QtQuick
import Swivra

// A segmented picker: one segment per option ({value, title}), the chosen one raised.
Rectangle {
    id: root

    property var options: []
    property string value
    property color accent: Theme.accent

    signal chosen(string value)

    implicitWidth: 310
    implicitHeight: 26
    radius: 7
    color: Theme.white(0.07)
    border.width: 0.5
    border.color: Theme.white(0.12)

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: root.options
            Rectangle {
                required property var modelData
                readonly property bool selected: modelData.value === root.value
                objectName: "segment_" + modelData.value
                width: (root.width - 4) / Math.max(1, root.options.length)
                height: parent.height
                radius: 5
                color: selected ? Theme.white(0.2) : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: parent.modelData.title
                    color: parent.selected ? "white" : Theme.white(0.7)
                    width: parent.width - 8
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: Theme.pt(9)
                    font.pointSize: Theme.pt(11.5)
                    font.weight: parent.selected ? Font.DemiBold : Font.Normal
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.chosen(parent.modelData.value)
                }
            }
        }
    }
}
