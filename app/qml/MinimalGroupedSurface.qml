import QtQuick
import Swivra

// The surface behind settings rows and blocks: the content padded on all sides over a rounded
// rectangle filled white 0.055 with a 0.75-point inner stroke of white 0.1.
Item {
    id: root

    property real padding: 16
    property real cornerRadius: 14
    default property alias content: container.data

    implicitWidth: container.childrenRect.width + 2 * padding
    implicitHeight: container.childrenRect.height + 2 * padding

    Rectangle {
        objectName: "groupedSurfaceFill"
        anchors.fill: parent
        radius: root.cornerRadius
        antialiasing: true
        color: Theme.white(0.055)
        border.width: 0.75
        border.color: Theme.white(0.1)
    }

    Item {
        id: container
        objectName: "groupedSurfaceContent"
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
