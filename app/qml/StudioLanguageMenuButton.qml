import QtQuick
import QtQuick.Controls
import Swivra

// A language menu: the current language's code (or name) on a capsule; a click lists every
// language by its own name and choosing one calls selected(code).
Item {
    id: root

    property string languageCode: "en"
    property var languages: []
    property string helpText
    // The current language's own name in place of its code.
    property bool showsName: false
    readonly property string currentName: {
        for (const language of languages) {
            if (language.code === languageCode)
                return language.name;
        }
        return languageCode;
    }

    signal selected(string code)

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    StudioCapsuleButton {
        id: button
        objectName: "languageMenuButton"
        text: root.showsName ? root.currentName + "  ▾" : root.languageCode.toUpperCase()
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
