import QtQuick
import QtQuick.Controls
import Swivra

// A menu-style language picker: an optional title, then the current choice on a capsule; its menu
// offers the system language, a divider, then every language by name. `selected(code)` is the
// owner's setter: it gets the language the interface shows now (the system's after the system
// item, with "system" kept as the stored choice while it runs).
Item {
    id: root
    objectName: "languagePicker"

    // The selected language (a code).
    property string language: "en"
    // Empty: "Language" / "Dil" in the selected language.
    property string title
    property bool showTitle: true

    signal selected(string code)

    readonly property string shownTitle: title.length > 0 ? title : Texts.text("Language", "Dil", language)
    readonly property var languages: Kit.languages()
    readonly property string choiceText: {
        if (Kit.isFollowingSystem)
            return Kit.systemItemTitle(language);
        for (const entry of languages) {
            if (entry.code === language)
                return entry.displayName;
        }
        return language;
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: 10
        Text {
            objectName: "languagePickerTitle"
            visible: root.showTitle
            anchors.verticalCenter: parent.verticalCenter
            text: root.shownTitle
            color: Theme.textPrimary
            font.pointSize: Theme.pt(12.5)
            font.weight: Font.Medium
        }
        StudioCapsuleButton {
            id: button
            objectName: "languagePickerButton"
            anchors.verticalCenter: parent.verticalCenter
            text: root.choiceText + "  ▾"
            fontSize: 11
            fontWeight: Font.DemiBold
            fill: Theme.white(0.08)
            stroke: Theme.white(0.09)
            strokeWidth: 0.5
            horizontalPadding: 10
            verticalPadding: 5
            helpText: root.shownTitle
            onClicked: menu.open()
        }
    }

    QuorLanguageMenu {
        id: menu
        objectName: "languagePickerMenu"
        y: root.height + 4
        x: root.showTitle ? button.x : 0
        language: root.language
        onChosen: code => root.selected(code)
    }
}
