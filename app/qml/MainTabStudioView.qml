import QtQuick
import QtQuick.Controls
import Swivra

// The studio window's root: the ground, the header bar (mark, name, version, feedback, status
// pill, the three-way tab switch, language and the switcher preview), the selected tab below a
// divider, and the toast banner at the bottom. Everything it shows lives in the view model. The
// feedback button opens the web feedback page, or the in-app form over the window when the page
// cannot be opened.
Item {
    id: root
    objectName: "mainTabStudioView"

    // The TabStudioViewModel and what the views call beyond its parts (StudioViewActions).
    property QtObject viewModel
    property QtObject actions
    property color accent: Theme.accent

    readonly property QtObject shared: viewModel ? viewModel.shared : null
    readonly property QtObject services: viewModel ? viewModel.services : null
    readonly property string language: shared ? shared.languageCode : "en"
    readonly property string selectedTab: viewModel ? viewModel.selectedTab : "explorer"
    readonly property bool optionTabActive: services ? (services.isAltTabTapActive || services.isCarbonAltTabFallbackActive) : false
    // Room for the window buttons on the leading side of the header, measured from the buttons.
    readonly property real leadingClearance: titlebar.metrics.leadingClearance

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }
    function selectTab(tab) {
        if (viewModel)
            viewModel.selectedTab = tab;
    }

    implicitWidth: 1200
    implicitHeight: 760

    UnifiedTitlebarWindow {
        id: titlebar
        objectName: "unifiedTitlebar"
        fullscreenLeading: 16
        trafficLightGap: 14
        trafficLights: [windowCloseButton, windowMinimizeButton]
    }

    QuorGroundBackground {
        objectName: "studioGround"
        anchors.fill: parent
    }

    Column {
        anchors.fill: parent
        spacing: 0

        // ---- Header bar ----
        Item {
            id: header
            objectName: "studioHeader"
            width: parent.width
            height: Math.max(52, headerContent.implicitHeight + 16)

            // The header drags the window (it has no system title bar).
            DragHandler {
                target: null
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                onActiveChanged: {
                    if (active && root.Window.window)
                        root.Window.window.startSystemMove();
                }
            }
            TapHandler {
                onDoubleTapped: {
                    const w = root.Window.window;
                    if (!w)
                        return;
                    if (w.visibility === Window.FullScreen)
                        w.showNormal();
                    else
                        w.visibility = w.visibility === Window.Maximized ? Window.Windowed : Window.Maximized;
                }
            }

            Row {
                id: windowButtons
                objectName: "windowButtons"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                // Full screen has no window buttons (F11 or a double click on the header leaves it).
                visible: root.Window.visibility !== Window.FullScreen
                MinimalHoverIconButton {
                    id: windowCloseButton
                    objectName: "windowCloseButton"
                    symbol: "xmark"
                    size: 22
                    tint: Theme.white(0.7)
                    helpText: root.t("Close", "Kapat")
                    onActivated: if (root.Window.window)
                        root.Window.window.close()
                }
                MinimalHoverIconButton {
                    id: windowMinimizeButton
                    objectName: "windowMinimizeButton"
                    symbol: "minus"
                    size: 22
                    tint: Theme.white(0.7)
                    helpText: root.t("Minimize", "Küçült")
                    onActivated: if (root.Window.window)
                        root.Window.window.showMinimized()
                }
            }

            Item {
                id: headerContent
                anchors.fill: parent
                anchors.leftMargin: root.leadingClearance
                anchors.rightMargin: 18
                implicitHeight: Math.max(leadingGroup.implicitHeight, tabSwitch.implicitHeight, trailingGroup.implicitHeight)

                Row {
                    id: leadingGroup
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 9

                    QuorBrandMark {
                        objectName: "brandMark"
                        anchors.verticalCenter: parent.verticalCenter
                        size: 20
                        accent: root.accent
                    }
                    Text {
                        objectName: "productName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Swivra"
                        color: "white"
                        font.pointSize: Theme.pt(14.5)
                        font.weight: Font.DemiBold
                    }
                    StudioCapsuleButton {
                        objectName: "versionBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.actions ? root.actions.versionText : ""
                        fontSize: 10.5
                        textColor: Theme.white(0.72)
                        fill: Theme.white(0.07)
                        stroke: Theme.white(0.1)
                        strokeWidth: 0.5
                        horizontalPadding: 7
                        verticalPadding: 2.5
                        helpText: root.t("Version & Runtime Logs", "Sürüm & Uygulama Logları")
                        onClicked: {
                            if (root.viewModel)
                                root.viewModel.isVersionLogsSheetPresented = true;
                        }
                    }
                    // The web feedback page; on a desktop that cannot open it (no browser
                    // registered), the in-app form instead, so the note can still be sent.
                    QuorFeedbackButton {
                        anchors.verticalCenter: parent.verticalCenter
                        language: root.language
                        onPageUnavailable: {
                            if (root.actions)
                                root.actions.isFeedbackSheetPresented = true;
                        }
                    }
                    Rectangle {
                        objectName: "statusPill"
                        anchors.verticalCenter: parent.verticalCenter
                        width: pillRow.implicitWidth + 14
                        height: pillRow.implicitHeight + 6
                        radius: height / 2
                        color: Theme.white(0.06)
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 5
                            Rectangle {
                                objectName: "statusDot"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: root.optionTabActive ? Theme.success : root.accent
                            }
                            Text {
                                objectName: "statusCount"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.shared && root.shared.windows ? root.shared.windows.count : 0
                                color: Theme.white(0.68)
                                font.pointSize: Theme.pt(11)
                                font.weight: Font.Medium
                                font.family: "DejaVu Sans Mono"
                            }
                        }
                    }
                }

                // The tab switch, centred in the header.
                Rectangle {
                    id: tabSwitch
                    objectName: "tabSwitch"
                    anchors.centerIn: parent
                    implicitWidth: segments.implicitWidth + 6
                    implicitHeight: segments.implicitHeight + 6
                    width: implicitWidth
                    height: implicitHeight
                    radius: height / 2
                    color: Theme.white(0.06)
                    border.width: 0.5
                    border.color: Theme.white(0.09)

                    Row {
                        id: segments
                        anchors.centerIn: parent
                        spacing: 2
                        Repeater {
                            model: [{
                                    "tab": "explorer",
                                    "en": "Windows",
                                    "tr": "Pencereler"
                                }, {
                                    "tab": "switcherAndDock",
                                    "en": "Switcher & Dock",
                                    "tr": "Değiştirici & Dock"
                                }, {
                                    "tab": "settings",
                                    "en": "Settings",
                                    "tr": "Ayarlar"
                                }]
                            delegate: Item {
                                id: segment
                                required property var modelData
                                readonly property bool selected: root.selectedTab === modelData.tab
                                objectName: "tabSegment_" + modelData.tab
                                implicitWidth: segmentLabel.implicitWidth + 26
                                implicitHeight: segmentLabel.implicitHeight + 11
                                width: implicitWidth
                                height: implicitHeight
                                Rectangle {
                                    anchors.fill: parent
                                    radius: height / 2
                                    color: segment.selected ? Theme.white(0.14) : "transparent"
                                    Behavior on color  {
                                        ColorAnimation {
                                            duration: 160
                                            easing.type: Easing.OutCubic
                                        }
                                    }
                                }
                                Text {
                                    id: segmentLabel
                                    objectName: "tabSegmentLabel"
                                    anchors.centerIn: parent
                                    text: root.t(segment.modelData.en, segment.modelData.tr)
                                    color: segment.selected ? "white" : Theme.white(0.58)
                                    font.pointSize: Theme.pt(12)
                                    font.weight: segment.selected ? Font.DemiBold : Font.Medium
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.selectTab(segment.modelData.tab)
                                }
                            }
                        }
                    }
                }

                Row {
                    id: trailingGroup
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    QuorLanguageMenuButton {
                        objectName: "headerLanguageMenu"
                        anchors.verticalCenter: parent.verticalCenter
                        language: root.language
                        onSelected: code => root.actions.setLanguage(code)
                    }
                    StudioCapsuleButton {
                        objectName: "previewSwitcherButton"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "rectangle.stack"
                        symbolSize: 11
                        text: root.optionTabActive ? "⌥Tab" : "⌥⌘W"
                        fontSize: 11.5
                        fontWeight: Font.DemiBold
                        textColor: Theme.black(0.9)
                        fill: Theme.white(0.94)
                        horizontalPadding: 11
                        verticalPadding: 5.5
                        helpText: root.t("Preview Switcher HUD", "Değiştiriciyi Önizle")
                        onClicked: root.actions.togglePreviewSwitcher()
                    }
                }
            }
        }

        Rectangle {
            objectName: "headerDivider"
            width: parent.width
            height: 1
            color: Theme.white(0.08)
        }

        // ---- The selected tab ----
        Item {
            id: tabContent
            objectName: "tabContent"
            width: parent.width
            height: parent.height - header.height - 1

            // The explorer stays built (its cards are the costly part); it is only hidden while
            // another tab shows, so coming back to it costs one frame.
            LiveWindowsExplorerView {
                anchors.fill: parent
                visible: root.selectedTab === "explorer"
                viewModel: root.viewModel
                actions: root.actions
                accent: root.accent
            }
            // The settings tabs are built each time they show (a fresh form for Settings).
            Loader {
                anchors.fill: parent
                active: root.selectedTab !== "explorer"
                sourceComponent: root.selectedTab === "switcherAndDock" ? dockAndSwitcher : settings
            }
        }
    }

    Component {
        id: dockAndSwitcher
        DockAndSwitcherView {
            viewModel: root.viewModel
            actions: root.actions
            accent: root.accent
        }
    }
    Component {
        id: settings
        TabSettingsView {
            viewModel: root.viewModel
            actions: root.actions
            accent: root.accent
            // A fresh form each time the tab is shown.
            form: TabSettingsFormState {
            }
        }
    }

    // ---- Toast ----
    Item {
        id: toastLayer
        anchors.fill: parent
        readonly property var message: root.viewModel ? root.viewModel.toasts.toastMessage : undefined
        readonly property bool shown: message !== undefined && message !== null && String(message).length > 0
        readonly property string shownText: shown ? String(message) : ""
        // The text stays while the banner fades out.
        property string lastMessage
        onShownTextChanged: {
            if (shownText.length > 0)
                lastMessage = shownText;
        }

        QuorToastBanner {
            objectName: "toastBanner"
            anchors.horizontalCenter: parent.horizontalCenter
            message: toastLayer.shown ? toastLayer.shownText : toastLayer.lastMessage
            isError: root.viewModel ? root.viewModel.toasts.toastIsError : false
            maximumWidth: Math.min(520, root.width - 80)
            visible: opacity > 0
            opacity: toastLayer.shown ? 1 : 0
            y: toastLayer.shown ? parent.height - height - 20 : parent.height + 10
            Behavior on opacity  {
                NumberAnimation {
                    duration: 180
                    easing.type: Easing.InOutQuad
                }
            }
            Behavior on y  {
                NumberAnimation {
                    duration: 180
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    // ---- The version-and-logs sheet, over a dimmed window ----
    Loader {
        id: versionLogsSheet
        objectName: "versionLogsSheet"
        anchors.fill: parent
        active: root.viewModel ? root.viewModel.isVersionLogsSheetPresented : false
        sourceComponent: Item {
            Rectangle {
                objectName: "versionLogsDimming"
                anchors.fill: parent
                color: Theme.black(0.45)
                // Clicks beside the sheet do not reach the window below.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    hoverEnabled: true
                    onWheel: wheel => wheel.accepted = true
                }
            }
            QuorVersionAndLogsView {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 24)
                height: Math.min(implicitHeight, parent.height - 24)
                appName: "Swivra"
                language: root.language
                accent: root.accent
                onCloseRequested: {
                    if (root.viewModel)
                        root.viewModel.isVersionLogsSheetPresented = false;
                }
            }
        }
    }

    // ---- The feedback form, over a dimmed window (when the web page could not be opened) ----
    Loader {
        id: feedbackSheet
        objectName: "feedbackSheetLayer"
        anchors.fill: parent
        active: root.actions ? root.actions.isFeedbackSheetPresented : false
        sourceComponent: Item {
            Rectangle {
                objectName: "feedbackDimming"
                anchors.fill: parent
                color: Theme.black(0.45)
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    hoverEnabled: true
                    onWheel: wheel => wheel.accepted = true
                }
            }
            QuorFeedbackSheet {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 24)
                height: Math.min(implicitHeight, parent.height - 24)
                appName: "Swivra"
                language: root.language
                accent: root.accent
                onCloseRequested: {
                    if (root.actions)
                        root.actions.isFeedbackSheetPresented = false;
                }
            }
        }
    }

    StudioResizeEdges {
        objectName: "resizeEdges"
        anchors.fill: parent
    }
}
