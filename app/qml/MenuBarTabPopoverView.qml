import QtQuick
import QtQuick.Controls
import Swivra

// The tray item's popover: the mark and the window count, the switcher button, the two master
// switches, the first fourteen windows to jump to, and Open Studio / Quit.
Item {
    id: root
    objectName: "menuBarTabPopoverView"

    // The catalog and the language (StudioShared), the session (StudioSwitcher) and what the
    // controls do (MenuBarActions).
    property QtObject shared
    property QtObject switcher
    property QtObject actions
    property color accent: Theme.accent
    // The row under the pointer: the window's id, or "" for none.
    property string hoveredWindowID: ""

    readonly property string language: shared ? shared.languageCode : "en"
    readonly property var windows: shared ? shared.windows : null
    readonly property int windowCount: windows ? windows.count : 0
    readonly property int maxRows: 14

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }

    implicitWidth: 296
    implicitHeight: stack.implicitHeight + 28

    QuorGroundBackground {
        anchors.fill: parent
        palette: "deepCyan"
    }

    Column {
        id: stack
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        // ---- Header ----
        Item {
            width: parent.width
            height: 24
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                QuorBrandMark {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Swivra"
                    color: "white"
                    font.pointSize: Theme.pt(13)
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "windowCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.windowCount
                    color: Theme.white(0.48)
                    font.pointSize: Theme.pt(10.5)
                    font.weight: Font.Medium
                }
            }
            QuorFeedbackButton {
                objectName: "popoverFeedbackButton"
                anchors.right: switcherButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                language: root.language
                onPageUnavailable: root.actions.openFeedbackForm()
            }
            Rectangle {
                id: switcherButton
                objectName: "switcherButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: switcherLabel.implicitWidth + 18
                height: switcherLabel.implicitHeight + 7
                radius: height / 2
                color: Theme.white(0.94)
                Text {
                    id: switcherLabel
                    objectName: "switcherLabel"
                    anchors.centerIn: parent
                    text: root.actions && root.actions.isAltTabTapActive ? "⌥Tab" : "⌥⌘W"
                    color: Theme.black(0.9)
                    font.pointSize: Theme.pt(10.5)
                    font.weight: Font.DemiBold
                }
                TapHandler {
                    onTapped: root.actions.toggleSwitcher()
                }
            }
        }

        // ---- Switches ----
        Rectangle {
            width: parent.width
            height: switches.implicitHeight + 16
            radius: 10
            color: Theme.white(0.05)
            Column {
                id: switches
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 6
                Repeater {
                    model: [{
                            "name": "altTabSwitch",
                            "en": "⌥Tab Switcher",
                            "tr": "⌥Tab Değiştirici",
                            "field": "enableAltTabCapture"
                        }, {
                            "name": "dockPreviewSwitch",
                            "en": "Dock Hover Preview",
                            "tr": "Dock Önizleme",
                            "field": "enableDockHoverPreview"
                        }]
                    delegate: Item {
                        required property var modelData
                        width: switches.width
                        height: 22
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.t(modelData.en, modelData.tr)
                            color: Theme.white(0.84)
                            font.pointSize: Theme.pt(11.5)
                        }
                        // A mini switch in the accent colour.
                        Rectangle {
                            id: toggle
                            objectName: modelData.name
                            readonly property bool checked: root.actions ? root.actions[modelData.field] : false
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 26
                            height: 15
                            radius: height / 2
                            color: checked ? root.accent : Theme.white(0.18)
                            Behavior on color  {
                                ColorAnimation {
                                    duration: 120
                                }
                            }
                            Rectangle {
                                width: 11
                                height: 11
                                radius: 5.5
                                y: 2
                                x: toggle.checked ? toggle.width - width - 2 : 2
                                color: "white"
                                Behavior on x  {
                                    NumberAnimation {
                                        duration: 120
                                        easing.type: Easing.OutCubic
                                    }
                                }
                            }
                            TapHandler {
                                onTapped: root.actions[modelData.field] = !toggle.checked
                            }
                        }
                    }
                }
            }
        }

        // ---- Windows ----
        ListView {
            id: list
            objectName: "windowList"
            width: parent.width
            height: Math.min(230, contentHeight)
            clip: true
            spacing: 1
            model: root.windows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            delegate: Rectangle {
                id: row
                objectName: "windowRow"
                required property int index
                required property string windowID
                required property string displayTitle
                required property int pid
                required property bool isMinimized
                required property bool isActiveApp
                // Only the first fourteen windows are listed.
                visible: index < root.maxRows
                width: list.width
                height: visible ? 27 : 0
                radius: 7
                color: root.hoveredWindowID === windowID ? Theme.white(0.11) : "transparent"
                Row {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    RoundedImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        radius: 3.5
                        source: Images.appIcon(row.pid, 0)
                    }
                    Text {
                        objectName: "windowTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - 16 - 15 - 8 - 8 - 6
                        text: row.displayTitle
                        color: Theme.white(0.9)
                        font.pointSize: Theme.pt(12)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Rectangle {
                    objectName: row.isMinimized ? "minimizedDot" : "activeDot"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5.5
                    height: 5.5
                    radius: 2.75
                    visible: row.isMinimized || row.isActiveApp
                    color: row.isMinimized ? Theme.warning : root.accent
                }
                HoverHandler {
                    onHoveredChanged: {
                        if (hovered)
                            root.hoveredWindowID = row.windowID;
                        else if (root.hoveredWindowID === row.windowID)
                            root.hoveredWindowID = "";
                    }
                }
                TapHandler {
                    onTapped: root.actions.focusWindowAt(row.index)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.white(0.08)
        }

        // ---- Footer ----
        Item {
            width: parent.width
            height: 20
            Text {
                objectName: "openStudioButton"
                x: 2
                anchors.verticalCenter: parent.verticalCenter
                text: root.t("Open Studio", "Stüdyoyu Aç")
                color: Theme.white(0.85)
                font.pointSize: Theme.pt(11.5)
                font.weight: Font.Medium
                TapHandler {
                    onTapped: root.actions.openStudio()
                }
            }
            Text {
                objectName: "quitButton"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                text: root.t("Quit", "Çıkış")
                color: Theme.white(0.5)
                font.pointSize: Theme.pt(11.5)
                TapHandler {
                    onTapped: root.actions.quit()
                }
            }
        }
    }
}
