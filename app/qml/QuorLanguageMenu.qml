import QtQuick
import QtQuick.Controls
import Swivra

// The two language pickers' menu: the system item ("System Language (<native name>)", checked
// while following the system), a divider, then every language by its display name, the current
// one checked. Choosing an item goes through the kit's selection rules; `chosen(code)` is the
// owner's setter (called with "system" kept stored after the system item).
Menu {
    id: menu

    // The language shown now (a code).
    property string language: "en"

    signal chosen(string code)

    readonly property var languages: Kit.languages()

    implicitWidth: 300
    height: Math.min(implicitHeight, 460)
    padding: 6
    onAboutToShow: Kit.syncLanguageChoice()

    background: Rectangle {
        implicitWidth: 300
        radius: 10
        color: Qt.rgba(0.03, 0.1, 0.13, 0.98)
        border.width: 1
        border.color: Theme.borderStrong
    }

    component LanguageItem: MenuItem {
        id: item
        implicitHeight: 28
        checkable: true
        contentItem: Text {
            leftPadding: 22
            // A left-to-right mark first: a name that begins in a right-to-left script keeps the
            // order "native name (English name)".
            text: "\u200E" + item.text
            color: Theme.textPrimary
            font.pointSize: Theme.pt(12.5)
            font.weight: item.checked ? Font.DemiBold : Font.Normal
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        indicator: Text {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: item.checked
            text: "✓"
            color: Theme.accent
            font.pointSize: Theme.pt(12.5)
            font.weight: Font.Bold
        }
        background: Rectangle {
            radius: 6
            color: item.highlighted ? Theme.white(0.1) : "transparent"
        }
    }

    LanguageItem {
        objectName: "systemLanguageItem"
        text: Kit.systemItemTitle(menu.language)
        checked: Kit.isFollowingSystem
        onTriggered: Kit.followSystem(code => menu.chosen(code))
    }
    MenuSeparator {
        contentItem: Rectangle {
            implicitHeight: 1
            color: Theme.borderSubtle
        }
    }
    Repeater {
        model: menu.languages
        delegate: LanguageItem {
            required property var modelData
            objectName: "languageItem_" + modelData.code
            text: modelData.displayName
            checked: !Kit.isFollowingSystem && modelData.code === menu.language
            onTriggered: Kit.chooseLanguage(modelData.code, code => menu.chosen(code))
        }
    }
}
