import QtQuick
import QtQuick.Controls
import Swivra

// The switcher HUD: the filter bar while typing, the session's windows in the chosen layout, and
// a footer with the selected window, the scope and the window keys. It keeps no state of its own
// beyond the filter field's focus: everything comes from the switcher part, the shared part, and
// goes back through the panel's actions.
Item {
    id: root
    objectName: "altTabOverlayView"

    // The session (StudioSwitcher), what it draws with (StudioShared) and what its controls do
    // (SwitcherPanelActions).
    property QtObject switcher
    property QtObject shared
    property QtObject actions
    // No compositor: the backdrop fills the window to its square edges.
    property bool opaqueBackdrop: false
    property color accent: Theme.accent

    readonly property string language: shared ? shared.languageCode : "en"
    readonly property string appearanceStyle: shared ? shared.appearanceStyle : "thumbnailGrid"
    readonly property var windows: switcher ? switcher.switcherWindows : null
    readonly property int count: windows ? windows.count : 0
    readonly property int selectedIndex: switcher ? switcher.selectedSwitcherIndex : 0
    readonly property var selectedWindow: switcher ? switcher.selectedSwitcherWindow : ({})
    readonly property bool hasSelection: selectedWindow !== undefined && selectedWindow.windowID !== undefined
    readonly property bool searchVisible: switcher ? switcher.isSwitcherSearchVisible : false
    readonly property bool sessionVisible: switcher ? switcher.isSwitcherVisible : false

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }
    // The jump number of position `index`, or 0 for none.
    function badgeFor(index) {
        return shared && shared.showNumberShortcuts && index < 9 ? index + 1 : 0;
    }
    function thumbnailUrl(windowID) {
        // Read the version first: the binding then follows every thumbnail change, and yields a
        // new URL only for the window whose image changed.
        return shared && shared.thumbnailsVersion >= 0 ? Images.thumbnail(windowID, shared.thumbnailRevisionOf(windowID)) : "";
    }
    function hasThumbnail(windowID) {
        return shared && shared.thumbnailsVersion >= 0 && shared.thumbnailRevisionOf(windowID) > 0;
    }
    function iconUrl(pid) {
        return Images.appIcon(pid, 0);
    }

    // The layout follows the selection once the panel has its size for the list (the session
    // resizes it after changing the list): at once when a session opens, else easing to it.
    property bool jumpNext: true
    function followSelection() {
        if (content.item)
            content.item.follow(selectedIndex, !jumpNext);
        jumpNext = false;
    }
    onSelectedIndexChanged: {
        if (sessionVisible)
            Qt.callLater(followSelection);
    }
    // A session opening puts the typing session's focus into the filter field.
    onSessionVisibleChanged: {
        if (!sessionVisible)
            return;
        jumpNext = true;
        Qt.callLater(followSelection);
        if (searchVisible)
            filterField.forceActiveFocus();
    }
    onSearchVisibleChanged: {
        if (searchVisible && sessionVisible)
            filterField.forceActiveFocus();
    }

    DropShadow {
        objectName: "hudShadow"
        anchors.fill: parent
        anchors.margins: -padding
        visible: !root.opaqueBackdrop
        color: Theme.black(0.48)
        blur: 34
        offsetY: 14
        cornerRadius: 20
    }

    QuorMinimalHUDBackdrop {
        objectName: "hudBackdrop"
        anchors.fill: parent
        cornerRadius: root.opaqueBackdrop ? 0 : 20
    }

    Column {
        id: stack
        anchors.fill: parent
        spacing: 0

        // ---- Filter bar ----
        Item {
            id: filterBar
            objectName: "filterBar"
            width: parent.width
            height: root.searchVisible ? 43 : 0
            visible: root.searchVisible

            SymbolImage {
                id: magnifier
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 14
                color: Theme.white(0.5)
            }
            TextField {
                id: filterField
                objectName: "filterField"
                anchors.left: magnifier.right
                anchors.leftMargin: 10
                anchors.right: clearButton.visible ? clearButton.left : closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                background: null
                padding: 0
                color: "white"
                placeholderText: root.t("Jump to window…", "Pencereye git…")
                placeholderTextColor: Theme.white(0.35)
                selectionColor: Theme.withOpacity(root.accent, 0.5)
                font.pointSize: Theme.pt(14)
                text: root.switcher ? root.switcher.switcherSearchQuery : ""
                onTextEdited: root.switcher.switcherSearchQuery = text
                onAccepted: root.switcher.commitSwitcherSelection()
            }
            MouseArea {
                id: clearButton
                objectName: "clearButton"
                anchors.right: closeButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                visible: filterField.text.length > 0
                onClicked: root.actions.clearQuery()
                SymbolImage {
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    size: 13
                    color: Theme.white(0.4)
                }
            }
            MouseArea {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                onClicked: root.switcher.dismissSwitcherVisuals()
                SymbolImage {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 10
                    color: Theme.white(0.45)
                }
            }
        }
        Rectangle {
            width: parent.width
            height: root.searchVisible ? 1 : 0
            visible: root.searchVisible
            color: Theme.white(0.08)
        }

        // ---- Content ----
        Item {
            id: contentArea
            objectName: "contentArea"
            width: parent.width
            height: stack.height - filterBar.height - (root.searchVisible ? 1 : 0) - 1 - footer.height
            clip: true

            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                spacing: 6
                visible: root.count === 0
                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "macwindow"
                    size: 24
                    color: Theme.white(0.35)
                }
                Text {
                    objectName: "emptyText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.t("No matching windows", "Eşleşen pencere yok")
                    color: Theme.white(0.55)
                    font.pointSize: Theme.pt(12.5)
                    font.weight: Font.Medium
                }
            }

            Loader {
                id: content
                objectName: "layoutLoader"
                anchors.fill: parent
                active: root.count > 0
                sourceComponent: root.appearanceStyle === "titleStrip" ? stripLayout : root.appearanceStyle === "iconDock" ? dockLayout : root.appearanceStyle === "compactList" ? listLayout : gridLayout
                onLoaded: {
                    root.jumpNext = true;
                    Qt.callLater(root.followSelection);
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.white(0.07)
        }

        // ---- Footer ----
        Item {
            id: footer
            objectName: "footer"
            width: parent.width
            height: 32

            Row {
                id: selectedSummary
                objectName: "footerSelection"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                visible: root.hasSelection
                readonly property string appName: root.hasSelection ? root.selectedWindow.appName : ""
                readonly property string displayTitle: root.hasSelection ? root.selectedWindow.displayTitle : ""
                readonly property real room: footerRight.x - 8 - x

                RoundedImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    radius: 3.5
                    source: root.hasSelection ? root.iconUrl(root.selectedWindow.pid) : ""
                }
                Text {
                    id: footerAppName
                    objectName: "footerAppName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: selectedSummary.appName
                    color: Theme.white(0.88)
                    font.pointSize: Theme.pt(11.5)
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, selectedSummary.room * 0.5)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: footerTitle.visible
                    text: "·"
                    color: Theme.white(0.32)
                    font.pointSize: Theme.pt(11.5)
                }
                Text {
                    id: footerTitle
                    objectName: "footerTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: selectedSummary.displayTitle !== selectedSummary.appName
                    text: selectedSummary.displayTitle
                    color: Theme.white(0.62)
                    font.pointSize: Theme.pt(11.5)
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    width: Math.max(0, Math.min(implicitWidth, selectedSummary.room - 15 - footerAppName.width - 3 * selectedSummary.spacing - 8))
                }
            }

            Row {
                id: footerRight
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Rectangle {
                    id: scopeChip
                    objectName: "scopeChip"
                    anchors.verticalCenter: parent.verticalCenter
                    width: scopeText.implicitWidth + 14
                    height: scopeText.implicitHeight + 5
                    radius: height / 2
                    color: Theme.white(0.06)
                    readonly property bool isAllWindows: root.switcher && root.switcher.switcherScope === "allWindows"

                    Text {
                        id: scopeText
                        objectName: "scopeText"
                        anchors.centerIn: parent
                        text: root.switcher ? root.switcher.switcherScopeTitle : ""
                        color: scopeChip.isAllWindows ? Theme.white(0.48) : root.accent
                        font.pointSize: Theme.pt(10.5)
                        font.weight: Font.Medium
                    }
                    HoverHandler {
                        id: scopeHover
                    }
                    TapHandler {
                        onTapped: root.switcher.cycleSwitcherScope()
                    }
                    ToolTip.visible: scopeHover.hovered
                    ToolTip.delay: 700
                    ToolTip.text: root.t("Cycle scope (⌥`)", "Kapsamı değiştir (⌥`)")
                }
                Text {
                    objectName: "keyHint"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "W · M · Q · Esc"
                    color: Theme.white(0.34)
                    font.pointSize: Theme.pt(10)
                    font.weight: Font.Medium
                }
            }
        }
    }

    // Scrolls `view` so that the element at `index` sits in the middle, easing out over `duration`
    // milliseconds (none: at once).
    function centreOn(view, index, duration, horizontal) {
        if (index < 0 || index >= view.count)
            return;
        const property = horizontal ? "contentX" : "contentY";
        const from = view[property];
        view.positionViewAtIndex(index, horizontal ? ListView.Center : GridView.Center);
        const to = view[property];
        if (duration <= 0 || from === to)
            return;
        view[property] = from;
        scroller.target = view;
        scroller.property = property;
        scroller.to = to;
        scroller.duration = duration;
        scroller.restart();
    }
    NumberAnimation {
        id: scroller
        easing.type: Easing.OutCubic
    }

    // ---- Layouts ----
    Component {
        id: gridLayout
        Item {
            function follow(index, animated) {
                root.centreOn(grid, index, animated ? 140 : 0, false);
            }
            GridView {
                id: grid
                objectName: "gridLayout"
                readonly property int columns: Math.min(Math.max(root.count, 2), Math.max(root.shared ? root.shared.maxThumbnailsPerRow : 4, 2))
                readonly property real columnWidth: Math.max(180, Math.min(248, (parent.width - 28 - 12 * (columns - 1)) / columns))
                // Exactly `columns` cells wide, centred: columns at their widest leave room on both sides.
                x: Math.max(0, (parent.width - (columns * cellWidth - 12)) / 2)
                width: columns * cellWidth
                height: parent.height
                topMargin: 14
                bottomMargin: 14
                cellWidth: columnWidth + 12
                cellHeight: cardHeight + 12
                readonly property real cardHeight: 8 * 2 + 132 + 7 + 18
                model: root.windows
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AsNeeded
                }
                delegate: Item {
                    required property int index
                    required property string windowID
                    required property string title
                    required property string appName
                    required property int pid
                    required property bool isMinimized
                    required property bool isHidden
                    width: grid.cellWidth
                    height: grid.cellHeight
                    WindowPreviewCardView {
                        objectName: "switcherCard"
                        width: grid.columnWidth
                        height: grid.cardHeight
                        windowId: parent.windowID
                        title: parent.title
                        appName: parent.appName
                        isMinimized: parent.isMinimized
                        isHidden: parent.isHidden
                        thumbnailSource: root.thumbnailUrl(parent.windowID)
                        appIconSource: root.iconUrl(parent.pid)
                        isSelected: parent.index === root.selectedIndex
                        compact: false
                        numberBadge: root.badgeFor(parent.index)
                        language: root.language
                        accent: root.accent
                        onFocusRequested: root.actions.activate(parent.index)
                        onMinimizeRequested: root.actions.minimize(parent.index)
                        onCloseRequested: root.actions.close(parent.index)
                    }
                }
            }
        }
    }

    Component {
        id: stripLayout
        ListView {
            id: strip
            objectName: "stripLayout"
            orientation: ListView.Horizontal
            spacing: 10
            readonly property real sideRoom: Math.max(14, (width - (root.count * 202 - 10)) / 2)
            leftMargin: sideRoom
            rightMargin: sideRoom
            model: root.windows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            function follow(index, animated) {
                root.centreOn(strip, index, animated ? 140 : 0, true);
            }
            delegate: Item {
                required property int index
                required property string windowID
                required property string title
                required property string appName
                required property int pid
                required property bool isMinimized
                required property bool isHidden
                width: 192
                height: strip.height
                WindowPreviewCardView {
                    objectName: "switcherCard"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 192
                    windowId: parent.windowID
                    title: parent.title
                    appName: parent.appName
                    isMinimized: parent.isMinimized
                    isHidden: parent.isHidden
                    thumbnailSource: root.thumbnailUrl(parent.windowID)
                    appIconSource: root.iconUrl(parent.pid)
                    isSelected: parent.index === root.selectedIndex
                    compact: true
                    numberBadge: root.badgeFor(parent.index)
                    language: root.language
                    accent: root.accent
                    onFocusRequested: root.actions.activate(parent.index)
                    onMinimizeRequested: root.actions.minimize(parent.index)
                    onCloseRequested: root.actions.close(parent.index)
                }
            }
        }
    }

    Component {
        id: dockLayout
        Item {
            id: dock
            objectName: "dockLayout"
            function follow(index, animated) {
                root.centreOn(tiles, index, animated ? 140 : 0, true);
            }

            // The selected window, large.
            Item {
                id: hero
                objectName: "heroPreview"
                width: parent.width
                height: 168
                visible: root.hasSelection
                readonly property string windowID: root.hasSelection ? root.selectedWindow.windowID : ""
                readonly property bool withThumbnail: root.hasSelection && root.hasThumbnail(windowID)

                DropShadow {
                    anchors.fill: heroImage
                    anchors.margins: -padding
                    visible: hero.withThumbnail && heroImage.ready
                    color: Theme.black(0.35)
                    blur: 14
                    offsetY: 6
                    cornerRadius: 10
                }
                RoundedImage {
                    id: heroImage
                    objectName: "heroThumbnail"
                    visible: hero.withThumbnail
                    readonly property real aspect: imageSize.height > 0 ? imageSize.width / imageSize.height : 1.6
                    // Fitted inside 320 × 162, aspect kept.
                    width: Math.min(320, 162 * aspect)
                    height: width / aspect
                    x: (parent.width - width) / 2
                    y: 14 + (154 - height) / 2
                    radius: 10
                    fill: true
                    source: hero.withThumbnail ? root.thumbnailUrl(hero.windowID) : ""
                }
                Rectangle {
                    objectName: "heroFallback"
                    visible: !hero.withThumbnail
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 14 + (154 - height) / 2
                    width: Math.min(parent.width - 32, heroRow.implicitWidth + 44)
                    height: heroRow.implicitHeight + 40
                    radius: 12
                    color: Theme.white(0.05)
                    Row {
                        id: heroRow
                        anchors.centerIn: parent
                        spacing: 14
                        RoundedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 48
                            height: 48
                            radius: 0
                            source: root.hasSelection ? root.iconUrl(root.selectedWindow.pid) : ""
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Text {
                                text: root.hasSelection ? root.selectedWindow.displayTitle : ""
                                color: "white"
                                font.pointSize: Theme.pt(14)
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                width: Math.min(implicitWidth, 420)
                            }
                            Text {
                                text: root.hasSelection ? root.selectedWindow.appName : ""
                                color: Theme.white(0.58)
                                font.pointSize: Theme.pt(12)
                            }
                        }
                    }
                }
            }

            ListView {
                id: tiles
                objectName: "iconDockTiles"
                anchors.top: hero.bottom
                anchors.topMargin: 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                width: parent.width
                orientation: ListView.Horizontal
                spacing: 8
                readonly property real sideRoom: Math.max(16, (width - (root.count * 74 - 8)) / 2)
                leftMargin: sideRoom
                rightMargin: sideRoom
                model: root.windows
                boundsBehavior: Flickable.StopAtBounds
                delegate: Item {
                    id: tile
                    objectName: "iconTile"
                    required property int index
                    required property int pid
                    required property bool isMinimized
                    readonly property bool selected: index === root.selectedIndex
                    readonly property int badge: root.badgeFor(index)
                    width: 66
                    height: 70
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

                    property real selection: selected ? 1 : 0
                    // A quick, nearly critically damped settle.
                    Behavior on selection  {
                        SpringAnimation {
                            spring: 25
                            damping: 0.85
                            epsilon: 0.005
                        }
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: Theme.white(0.14 * tile.selection)
                        border.width: 1
                        border.color: Theme.white(0.28 * tile.selection)
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 5
                        Item {
                            width: 46
                            height: 46
                            anchors.horizontalCenter: parent.horizontalCenter
                            RoundedImage {
                                objectName: "tileIcon"
                                anchors.fill: parent
                                radius: 0
                                source: root.iconUrl(tile.pid)
                                opacity: tile.isMinimized ? 0.6 : 1
                                scale: 1 + 0.08 * tile.selection
                            }
                            Rectangle {
                                objectName: "numberBadge"
                                visible: tile.badge > 0
                                x: -4
                                y: -3
                                width: 15
                                height: 15
                                radius: 7.5
                                color: tile.selected ? "white" : Theme.black(0.55)
                                Text {
                                    anchors.centerIn: parent
                                    text: tile.badge
                                    color: tile.selected ? "black" : Theme.white(0.75)
                                    font.pointSize: Theme.pt(8.5)
                                    font.bold: true
                                    font.family: "DejaVu Sans Mono"
                                }
                            }
                        }
                        Rectangle {
                            objectName: "tileDot"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 4.5
                            height: 4.5
                            radius: 2.25
                            color: tile.selected ? root.accent : tile.isMinimized ? Theme.warning : "transparent"
                        }
                    }
                    TapHandler {
                        onTapped: root.actions.activate(tile.index)
                    }
                }
            }
        }
    }

    Component {
        id: listLayout
        ListView {
            id: list
            objectName: "listLayout"
            spacing: 2
            topMargin: 8
            bottomMargin: 8
            model: root.windows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            function follow(index, animated) {
                root.centreOn(list, index, animated ? 120 : 0, false);
            }
            delegate: Rectangle {
                id: row
                objectName: "listRow"
                required property int index
                required property string windowID
                required property string displayTitle
                required property string appName
                required property int pid
                required property bool isMinimized
                readonly property bool selected: index === root.selectedIndex
                readonly property int badge: root.badgeFor(index)
                readonly property bool withThumbnail: root.hasThumbnail(windowID)
                x: 10
                width: list.width - 20
                height: 42
                radius: 9
                color: selected ? Theme.white(0.12) : "transparent"

                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text {
                        objectName: "numberBadge"
                        visible: row.badge > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        text: row.badge
                        color: row.selected ? root.accent : Theme.white(0.32)
                        font.pointSize: Theme.pt(10)
                        font.weight: Font.Medium
                        font.family: "DejaVu Sans Mono"
                    }
                    RoundedImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        radius: 5
                        source: root.iconUrl(row.pid)
                    }
                    Text {
                        id: rowTitle
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.displayTitle
                        color: row.selected ? "white" : Theme.white(0.84)
                        font.pointSize: Theme.pt(13)
                        font.weight: row.selected ? Font.DemiBold : Font.Normal
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        width: Math.min(implicitWidth, row.width * 0.55)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.appName
                        color: Theme.white(0.42)
                        font.pointSize: Theme.pt(11.5)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        width: Math.min(implicitWidth, row.width * 0.22)
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Rectangle {
                        objectName: "minimizedDot"
                        visible: row.isMinimized
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.warning
                    }
                    RoundedImage {
                        objectName: "rowThumbnail"
                        visible: row.withThumbnail
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 28
                        radius: 4
                        fill: true
                        opacity: row.selected ? 1 : 0.72
                        source: row.withThumbnail ? root.thumbnailUrl(row.windowID) : ""
                    }
                }
                TapHandler {
                    onTapped: root.actions.activate(row.index)
                }
            }
        }
    }
}
