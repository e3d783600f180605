import QtQuick
import QtQuick.Controls
import Swivra

// The studio's window explorer: one scrolling grid of every window the catalog lists, headed by
// the permission bar, the filter row (search, scope chips, tools) and the application chips. Only
// the cards in view are built; the filters live in the view model's explorer part.
Item {
    id: root
    objectName: "liveWindowsExplorerView"

    property QtObject viewModel
    property QtObject actions
    property color accent: Theme.accent

    readonly property QtObject shared: viewModel ? viewModel.shared : null
    readonly property QtObject explorer: viewModel ? viewModel.explorer : null
    readonly property QtObject services: viewModel ? viewModel.services : null
    readonly property string language: shared ? shared.languageCode : "en"
    readonly property bool hasAccessibility: services ? services.hasAccessibilityPermission : true
    readonly property bool hasScreenRecording: services ? services.hasScreenRecordingPermission : true
    readonly property bool tapBlocked: services ? services.tapCreationBlockedDespiteAX : false
    readonly property bool showsPermissionBar: !hasAccessibility || tapBlocked || !hasScreenRecording
    readonly property var windows: actions ? actions.explorerWindows : null
    readonly property int windowCount: windows ? windows.count : 0
    readonly property var groups: actions ? actions.appGroups : []

    readonly property real spacingBetween: 14
    readonly property real minimumCardWidth: 236
    readonly property real maximumCardWidth: 300
    readonly property real contentWidth: Math.max(0, width - 44)
    readonly property int columns: Math.max(1, Math.floor((contentWidth + spacingBetween) / (minimumCardWidth + spacingBetween)))
    readonly property real cardWidth: Math.min(maximumCardWidth, (contentWidth - spacingBetween * (columns - 1)) / columns)

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }
    function thumbnailUrl(windowID) {
        return shared && shared.thumbnailsVersion >= 0 ? Images.thumbnail(windowID, shared.thumbnailRevisionOf(windowID)) : "";
    }

    // Measures a card's height once, for the rows of the grid.
    WindowPreviewCardView {
        id: probe
        visible: false
        width: root.cardWidth
        title: "Probe"
        appName: "Probe"
    }

    GridView {
        id: grid
        objectName: "explorerGrid"
        anchors.fill: parent
        leftMargin: 22
        // The last column's spacing falls into the margin.
        rightMargin: 22 - root.spacingBetween
        topMargin: 18
        bottomMargin: 18
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: root.cardWidth + root.spacingBetween
        cellHeight: probe.implicitHeight + root.spacingBetween
        model: root.windows
        ScrollBar.vertical: ScrollBar {
            objectName: "explorerScrollBar"
            policy: ScrollBar.AsNeeded
        }

        header: Column {
            id: headerColumn
            width: root.contentWidth
            spacing: 14
            bottomPadding: 14

            // ---- Permission bar ----
            Rectangle {
                id: permissionBar
                objectName: "permissionBar"
                visible: root.showsPermissionBar
                width: parent.width
                height: Math.max(permissionRow.implicitHeight, 20) + 16
                radius: 10
                color: Theme.white(0.045)
                border.width: 0.75
                border.color: Theme.withOpacity(Theme.warning, 0.28)

                readonly property string state: !root.hasAccessibility ? "accessibility" : root.tapBlocked ? "tapBlocked" : "screenRecording"

                Row {
                    id: permissionRow
                    anchors.left: parent.left
                    anchors.leftMargin: 13
                    anchors.right: parent.right
                    anchors.rightMargin: 13
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.warning
                    }
                    Text {
                        objectName: "permissionMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        width: permissionRow.width - 6 - permissionButtons.implicitWidth - 2 * permissionRow.spacing
                        maximumLineCount: 2
                        wrapMode: Text.WordWrap
                        elide: Text.ElideRight
                        color: Theme.white(0.78)
                        font.pointSize: Theme.pt(11.5)
                        text: permissionBar.state === "accessibility" ? root.t("Accessibility required for Dock hover & minimized rescue (⌥Tab Carbon fallback active). Already enabled in Settings? Click Reset TCC.", "Dock önizleme ve küçültülenleri kurtarma için Erişilebilirlik gerekli (⌥Tab yedek modu aktif). Ayarlarda açık görünüyorsa 'Eski İzni Sıfırla'ya tıklayın.") : permissionBar.state === "tapBlocked" ? root.t("macOS blocked low-level keyboard tap (Carbon ⌥Tab fallback active). Grant Input Monitoring or reset stale TCC.", "macOS düşük seviye klavye kancasını engelledi (Carbon ⌥Tab yedeği aktif). Giriş İzleme izni verin veya eski TCC kaydını sıfırlayın.") : root.t("Enable Screen Recording for live window thumbnails.", "Canlı pencere önizlemeleri için Ekran Kaydı iznini açın.")
                    }
                    Row {
                        id: permissionButtons
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        StudioCapsuleButton {
                            objectName: "permissionResetButton"
                            visible: permissionBar.state !== "screenRecording"
                            text: root.t("Reset TCC", "Eski İzni Sıfırla")
                            fontSize: 11
                            fontWeight: Font.DemiBold
                            textColor: Theme.warning
                            fill: Theme.withOpacity(Theme.warning, 0.14)
                            onClicked: root.services.resetStaleAccessibilityAndPrompt()
                        }
                        StudioCapsuleButton {
                            objectName: "permissionActionButton"
                            text: permissionBar.state === "accessibility" ? root.t("Allow Accessibility", "İzin Ver") : permissionBar.state === "tapBlocked" ? root.t("Input Monitoring", "Giriş İzleme") : root.t("Open Settings", "Ayarları Aç")
                            fontSize: 11
                            fontWeight: Font.DemiBold
                            fill: Theme.white(0.12)
                            onClicked: {
                                if (permissionBar.state === "accessibility")
                                    root.services.requestAccessibilityPrompt();
                                else if (permissionBar.state === "tapBlocked")
                                    root.services.openInputMonitoringSettings();
                                else
                                    root.actions.openScreenRecordingSettings();
                            }
                        }
                    }
                }
            }

            // ---- Filter row ----
            Row {
                objectName: "filterRow"
                spacing: 10

                Rectangle {
                    objectName: "searchField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(200, Math.min(360, root.contentWidth - scopeChips.width - tools.width - 40))
                    height: searchInput.implicitHeight + 14
                    radius: 9
                    color: Theme.white(0.06)
                    border.width: 0.75
                    border.color: Theme.white(0.09)

                    SymbolImage {
                        id: searchSymbol
                        anchors.left: parent.left
                        anchors.leftMargin: 11
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 12
                        color: Theme.white(0.45)
                    }
                    TextInput {
                        id: searchInput
                        objectName: "searchInput"
                        anchors.left: searchSymbol.right
                        anchors.leftMargin: 7
                        anchors.right: clearButton.visible ? clearButton.left : parent.right
                        anchors.rightMargin: clearButton.visible ? 7 : 11
                        anchors.verticalCenter: parent.verticalCenter
                        color: "white"
                        selectionColor: Theme.withOpacity(root.accent, 0.45)
                        font.pointSize: Theme.pt(12.5)
                        clip: true
                        text: root.explorer ? root.explorer.explorerSearchQuery : ""
                        onTextEdited: root.explorer.explorerSearchQuery = text
                        Text {
                            objectName: "searchPlaceholder"
                            anchors.fill: parent
                            visible: searchInput.text.length === 0
                            text: root.t("Filter windows…", "Pencere ara…")
                            color: Theme.white(0.38)
                            font: searchInput.font
                        }
                    }
                    StudioPlainSymbolButton {
                        id: clearButton
                        objectName: "searchClearButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: searchInput.text.length > 0
                        symbol: "xmark.circle.fill"
                        size: 11.5
                        tint: Theme.white(0.38)
                        onActivated: root.explorer.explorerSearchQuery = ""
                    }
                }

                Row {
                    id: scopeChips
                    objectName: "scopeChips"
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    readonly property bool minimizedOnly: root.explorer ? root.explorer.explorerMinimizedOnly : false
                    readonly property string scope: root.explorer ? root.explorer.explorerScope : "allWindows"
                    readonly property int minimizedCount: root.explorer ? root.explorer.minimizedWindowCount : 0

                    Repeater {
                        model: [{
                                "key": "all",
                                "en": "All",
                                "tr": "Tümü"
                            }, {
                                "key": "screen",
                                "en": "Screen",
                                "tr": "Bu Ekran"
                            }, {
                                "key": "minimized",
                                "en": "Minimized",
                                "tr": "Küçültülen"
                            }]
                        delegate: StudioCapsuleButton {
                            required property var modelData
                            readonly property bool active: modelData.key === "minimized" ? scopeChips.minimizedOnly : !scopeChips.minimizedOnly && scopeChips.scope === (modelData.key === "all" ? "allWindows" : "activeScreenOnly")
                            objectName: "scopeChip_" + modelData.key
                            text: root.t(modelData.en, modelData.tr) + (modelData.key === "minimized" && scopeChips.minimizedCount >= 1 ? " · " + scopeChips.minimizedCount : "")
                            fontSize: 11.5
                            fontWeight: active ? Font.DemiBold : Font.Medium
                            textColor: active ? "white" : Theme.white(0.56)
                            fill: active ? Theme.white(0.14) : Theme.white(0.04)
                            horizontalPadding: 10
                            verticalPadding: 6
                            onClicked: {
                                if (modelData.key === "minimized")
                                    root.actions.toggleMinimizedOnly();
                                else
                                    root.actions.selectScope(modelData.key === "all" ? "allWindows" : "activeScreenOnly");
                            }
                        }
                    }
                }

                Row {
                    id: tools
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    MinimalHoverIconButton {
                        objectName: "refreshButton"
                        symbol: "arrow.clockwise"
                        size: 28
                        tint: "white"
                        helpText: root.t("Refresh Windows", "Pencereleri Yenile")
                        onActivated: root.actions.refreshWindows()
                    }
                    MinimalHoverIconButton {
                        objectName: "recaptureButton"
                        visible: root.hasScreenRecording
                        symbol: "camera.viewfinder"
                        size: 28
                        tint: root.accent
                        helpText: root.t("Recapture Live Thumbnails", "Önizlemeleri Yenile")
                        onActivated: root.actions.recaptureThumbnails()
                    }
                }
            }

            // ---- Application chips ----
            ListView {
                id: appChips
                objectName: "appChips"
                visible: root.groups.length >= 2
                width: parent.width
                height: visible ? 26 : 0
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.groups
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool selected: root.explorer && root.explorer.explorerSelectedAppBundleID === modelData.bundleID
                    objectName: "appChip"
                    width: chipRow.implicitWidth + 18
                    height: chipRow.implicitHeight + 10
                    radius: height / 2
                    color: selected ? Theme.withOpacity(root.accent, 0.18) : Theme.white(0.045)
                    border.width: selected ? 0.75 : 0
                    border.color: Theme.withOpacity(root.accent, 0.5)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 5
                        RoundedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            radius: 3
                            source: Images.appIcon(chip.modelData.pid, 0)
                        }
                        Text {
                            objectName: "appChipName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.appName
                            color: chip.selected ? "white" : Theme.white(0.7)
                            font.pointSize: Theme.pt(11.5)
                            font.weight: chip.selected ? Font.DemiBold : Font.Normal
                        }
                        Text {
                            objectName: "appChipCount"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: chip.modelData.count >= 2
                            text: chip.modelData.count
                            color: chip.selected ? root.accent : Theme.white(0.4)
                            font.pointSize: Theme.pt(10)
                            font.weight: Font.Medium
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.actions.toggleAppFilter(chip.modelData.bundleID)
                    }
                }
            }
        }

        // ---- Empty state ----
        footer: Item {
            width: root.contentWidth
            height: root.windowCount === 0 ? emptyColumn.implicitHeight + 112 : 0
            Column {
                id: emptyColumn
                objectName: "emptyState"
                visible: root.windowCount === 0
                anchors.centerIn: parent
                spacing: 10
                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "macwindow"
                    size: 28
                    color: Theme.white(0.32)
                }
                Text {
                    objectName: "emptyStateText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.t("No matching windows", "Eşleşen pencere yok")
                    color: Theme.white(0.62)
                    font.pointSize: Theme.pt(13)
                    font.weight: Font.Medium
                }
                QuorGlassButton {
                    objectName: "resetFilterButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.t("Reset Filter", "Filtreyi Sıfırla")
                    onClicked: root.actions.resetExplorerFilters()
                }
            }
        }

        delegate: Item {
            id: cell
            required property int index
            required property string windowID
            required property string title
            required property string appName
            required property int pid
            required property bool isMinimized
            required property bool isHidden
            required property bool isActiveApp
            width: grid.cellWidth
            height: grid.cellHeight
            WindowPreviewCardView {
                objectName: "explorerCard"
                width: root.cardWidth
                windowId: cell.windowID
                title: cell.title
                appName: cell.appName
                isMinimized: cell.isMinimized
                isHidden: cell.isHidden
                thumbnailSource: root.thumbnailUrl(cell.windowID)
                appIconSource: Images.appIcon(cell.pid, 0)
                isSelected: cell.isActiveApp && !cell.isMinimized
                compact: false
                numberBadge: 0
                hasQuit: true
                language: root.language
                accent: root.accent
                onFocusRequested: root.actions.focusWindow(cell.index)
                onMinimizeRequested: root.actions.minimizeWindow(cell.index)
                onCloseRequested: root.actions.closeWindow(cell.index)
                onQuitRequested: root.actions.quitApp(cell.index)
            }
        }
    }
}
