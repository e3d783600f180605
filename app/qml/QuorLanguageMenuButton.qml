import QtQuick
import QtQuick.Controls
import Swivra

// A globe with the current language's short code; its menu offers the system language, then every
// language by name, with a check mark on the current choice. `selected(code)` tells the owner the
// language now shown (the system's when the system item was chosen, with "system" kept as the
// stored choice while the owner applies it).
Item {
    id: root
    objectName: "languageMenuButton"

    // The language shown now (a code).
    property string language: "en"

    signal selected(string code)

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 24

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: hover.hovered || menu.visible ? Theme.white(0.12) : Theme.white(0.06)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "globe"
            size: 13
            color: Theme.white(0.8)
        }
        Text {
            objectName: "languageShortCode"
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.shortCodeOf(root.language)
            color: Theme.white(0.85)
            font.pointSize: Theme.pt(10.5)
            font.weight: Font.DemiBold
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: menu.open()
    }
    ToolTip.visible: hover.hovered && !menu.visible
    ToolTip.delay: 700
    ToolTip.text: t("Language", "Dil")

    QuorLanguageMenu {
        id: menu
        objectName: "languageMenu"
        y: root.height + 4
        language: root.language
        onChosen: code => root.selected(code)
    }
}
