import QtQuick
import Swivra

// A capsule with a status symbol and one message: a warning triangle for errors, a check mark
// otherwise. Long messages wrap within maximumWidth, to three lines at most.
Item {
    id: root

    property string message
    property bool isError: false
    property real maximumWidth: 520

    readonly property real horizontalPadding: 16
    readonly property real verticalPadding: 10

    implicitWidth: Math.min(row.implicitWidth, maximumWidth - 2 * horizontalPadding) + 2 * horizontalPadding
    implicitHeight: row.implicitHeight + 2 * verticalPadding
    width: implicitWidth
    height: implicitHeight

    DropShadow {
        objectName: "toastShadow"
        anchors.fill: capsule
        anchors.margins: -padding
        color: Theme.black(0.35)
        blur: 12
        offsetY: 4
        cornerRadius: capsule.radius
    }

    Rectangle {
        id: capsule
        objectName: "toastCapsule"
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: Theme.black(0.84)
        border.width: 1
        border.color: Theme.borderSubtle
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        SymbolImage {
            id: icon
            objectName: "toastIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: root.isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            color: root.isError ? Theme.warning : Theme.success
            size: 14
        }

        Text {
            objectName: "toastMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.maximumWidth - 2 * root.horizontalPadding - icon.width - row.spacing)
            text: root.message
            color: Theme.textPrimary
            font.pointSize: Theme.pt(12)
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            // A message built from outside text (a pasted identifier) could run to hundreds of lines.
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
}
