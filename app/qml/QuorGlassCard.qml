import QtQuick
import Swivra

// Content with a padding on a rounded rectangle filled surface1 and stroked 1 point borderSubtle.
Item {
    id: root

    property real padding: 16
    property real cornerRadius: 14
    default property alias content: container.data

    implicitWidth: container.childrenRect.width + 2 * padding
    implicitHeight: container.childrenRect.height + 2 * padding

    Rectangle {
        objectName: "glassCardFill"
        anchors.fill: parent
        radius: root.cornerRadius
        antialiasing: true
        color: Theme.surface1
        border.width: 1
        border.color: Theme.borderSubtle
    }

    Item {
        id: container
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
