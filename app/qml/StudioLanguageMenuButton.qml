import QtQuick
import QtQuick.Controls
import Swivra

// The header's language menu: the current language's code on a capsule; a click lists every
// language by its own name and choosing one calls selected(code).
Item {
    id: root

    property string languageCode: "en"
    property var languages: []
    property string helpText

    signal selected(string code)

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    StudioCapsuleButton {
        id: button
        objectName: "languageMenuButton"
        text: root.languageCode.toUpperCase()
        fontSize: 11
        fontWeight: Font.DemiBold
        fill: Theme.white(0.08)
        stroke: Theme.white(0.09)
        strokeWidth: 0.5
        horizontalPadding: 10
        verticalPadding: 5
        helpText: root.helpText
        onClicked: menu.open()
    }

    Menu {
        id: menu
        objectName: "languageMenu"
        y: root.height + 4
        Repeater {
            model: root.languages
            MenuItem {
                objectName: "languageMenuItem"
                text: modelData.name
                checkable: true
                checked: modelData.code === root.languageCode
                onTriggered: root.selected(modelData.code)
            }
        }
    }
}
