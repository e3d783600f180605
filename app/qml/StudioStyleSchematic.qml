import QtQuick
import Swivra

// A miniature of one switcher layout: rounded blocks in a primary and a secondary colour.
Rectangle {
    id: root

    property string style: "thumbnailGrid"
    property color primary: Theme.white(0.32)
    property color secondary: Theme.white(0.12)

    height: 54
    radius: 9
    color: Theme.black(0.24)

    Item {
        id: area
        anchors.fill: parent
        anchors.margins: 8

        // Two rows of thumbnail tiles.
        Grid {
            visible: root.style === "thumbnailGrid"
            anchors.centerIn: parent
            columns: 4
            spacing: 4
            Repeater {
                model: 8
                Rectangle {
                    required property int index
                    width: (area.width - 12) / 4 * 0.62
                    height: (area.height - 4) / 2
                    radius: 3
                    color: index === 1 ? root.primary : root.secondary
                }
            }
        }
        // A row of cards with a title line under each.
        Row {
            visible: root.style === "titleStrip"
            anchors.centerIn: parent
            spacing: 5
            Repeater {
                model: 4
                Column {
                    required property int index
                    spacing: 3
                    Rectangle {
                        width: (area.width - 15) / 4 * 0.78
                        height: area.height - 8
                        radius: 3
                        color: index === 1 ? root.primary : root.secondary
                    }
                    Rectangle {
                        width: (area.width - 15) / 4 * 0.5
                        height: 3
                        radius: 1.5
                        color: root.secondary
                    }
                }
            }
        }
        // A hero block over a row of small icon squares.
        Column {
            visible: root.style === "iconDock"
            anchors.centerIn: parent
            spacing: 3
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 68
                height: 22
                radius: 4
                color: root.primary
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Repeater {
                    model: [14, 16, 14, 14]
                    Rectangle {
                        required property var modelData
                        required property int index
                        anchors.verticalCenter: parent.verticalCenter
                        width: modelData
                        height: modelData
                        radius: 3.5
                        color: index === 1 ? root.primary : root.secondary
                    }
                }
            }
        }
        // Three list rows.
        Column {
            visible: root.style === "compactList"
            anchors.centerIn: parent
            spacing: 2.5
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    width: area.width * 0.8
                    height: 11
                    radius: 3
                    color: index === 0 ? root.primary : root.secondary
                }
            }
        }
    }
}
