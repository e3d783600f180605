import QtQuick
import Swivra

// A settings section's title, upper-cased, with optional trailing content after a flexible space.
Item {
    id: root

    property string title
    default property alias trailing: trailingRow.data

    implicitHeight: Math.max(titleText.implicitHeight, trailingRow.implicitHeight)
    implicitWidth: titleText.implicitWidth + trailingRow.implicitWidth + 12

    Text {
        id: titleText
        objectName: "sectionTitle"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.title.toUpperCase()
        color: Theme.white(0.55)
        font.pointSize: Theme.pt(12)
        font.weight: Font.DemiBold
    }

    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
    }
}
