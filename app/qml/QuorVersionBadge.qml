import QtQuick
import Swivra

// The application's version as a small capsule: the tag, or the tag with the build.
Rectangle {
    id: root
    objectName: "versionBadge"

    property bool showBuild: false
    readonly property string text: showBuild ? Kit.versionDetailed : Kit.versionTag

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 5
    radius: height / 2
    color: Theme.surface2
    border.width: 1
    border.color: Theme.borderSubtle

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: Theme.textSecondary
        font.pointSize: Theme.pt(10)
        font.weight: Font.DemiBold
        font.family: "DejaVu Sans Mono"
    }
}
