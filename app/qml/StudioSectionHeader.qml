import QtQuick
import Swivra

// A settings section's title, upper-cased, with optional trailing content after a flexible space.
Item {
    id: root

    property string title
    property string language: "en"
    default property alias trailing: trailingRow.data

    implicitHeight: Math.max(titleText.implicitHeight, trailingRow.implicitHeight)
    implicitWidth: titleText.implicitWidth + trailingRow.implicitWidth + 12

    Text {
        id: titleText
        objectName: "sectionTitle"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: Texts.upperCased(root.title, root.language)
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
