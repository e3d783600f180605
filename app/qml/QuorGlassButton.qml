import QtQuick
import Swivra

// A button in the glass style: brighter when active, dimmed to 0.78 while pressed.
Item {
    id: root

    property string text
    property bool isActive: false
    readonly property var style: Theme.glassButton(isActive)
    readonly property bool pressed: area.pressed

    signal clicked()

    implicitWidth: label.implicitWidth + 2 * style.horizontalPadding
    implicitHeight: label.implicitHeight + 2 * style.verticalPadding
    opacity: style.opacity(pressed) * (enabled ? 1 : 0.5)

    Rectangle {
        objectName: "glassButtonBackground"
        anchors.fill: parent
        radius: root.style.cornerRadius
        antialiasing: true
        color: root.style.fill
        border.width: root.style.borderWidth
        border.color: root.style.border
    }

    Text {
        id: label
        objectName: "glassButtonLabel"
        anchors.centerIn: parent
        text: root.text
        color: root.style.labelColor
        font.pointSize: Theme.pt(root.style.fontPointSize)
        font.weight: root.style.fontWeight
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
