import QtQuick
import QtQuick.Controls
import Swivra

// The strip beside a hovered Dock icon: the application's name and window count, Hide and Quit
// buttons while the pointer is inside, and one card per window.
Item {
    id: root
    objectName: "dockPreviewStripView"

    // The preview (StudioDockPreview), what it draws with (StudioShared) and what its controls do
    // (DockStripActions).
    property QtObject dockPreview
    property QtObject shared
    property QtObject actions
    property bool opaqueBackdrop: false
    property color accent: Theme.accent

    readonly property string language: shared ? shared.languageCode : "en"
    readonly property var windows: dockPreview ? dockPreview.dockPreviewWindows : null
    readonly property int count: windows ? windows.count : 0
    readonly property bool hasTarget: actions ? actions.hasTarget : false
    // Whether the pointer is inside the strip; lives as long as the view.
    property bool isHovered: false

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }
    function thumbnailUrl(windowID) {
        return shared && shared.thumbnailsVersion >= 0 ? Images.thumbnail(windowID, shared.thumbnailRevisionOf(windowID)) : "";
    }

    HoverHandler {
        id: stripHover
        onHoveredChanged: {
            root.isHovered = hovered;
            if (!hovered && root.actions)
                root.actions.pointerExited();
        }
    }

    DropShadow {
        objectName: "stripShadow"
        anchors.fill: parent
        anchors.margins: -padding
        visible: !root.opaqueBackdrop
        color: Theme.black(0.44)
        blur: 24
        offsetY: 10
        cornerRadius: 16
    }

    QuorMinimalHUDBackdrop {
        anchors.fill: parent
        cornerRadius: root.opaqueBackdrop ? 0 : 16
    }

    Item {
        id: header
        objectName: "stripHeader"
        visible: root.hasTarget
        x: 12
        y: 9
        width: parent.width - 24
        height: 20

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            RoundedImage {
                objectName: "headerIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                radius: 3.5
                source: root.hasTarget ? Images.appIcon(root.actions.targetPid, 0) : ""
            }
            Text {
                objectName: "headerAppName"
                anchors.verticalCenter: parent.verticalCenter
                text: root.hasTarget ? root.actions.targetAppName : ""
                color: Theme.white(0.92)
                font.pointSize: Theme.pt(11.5)
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                width: Math.min(implicitWidth, header.width - 90)
            }
            Text {
                objectName: "headerCount"
                anchors.verticalCenter: parent.verticalCenter
                text: root.count
                color: Theme.white(0.42)
                font.pointSize: Theme.pt(10.5)
                font.weight: Font.Medium
            }
        }

        Row {
            objectName: "stripButtons"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            opacity: root.isHovered ? 1 : 0
            visible: opacity > 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 140
                    easing.type: Easing.OutCubic
                }
            }
            MinimalHoverIconButton {
                objectName: "hideAppButton"
                symbol: "eye.slash"
                tint: "white"
                size: 20
                helpText: root.t("Hide App", "Uygulamayı Gizle")
                onActivated: root.actions.hideApp()
            }
            MinimalHoverIconButton {
                objectName: "quitAppButton"
                symbol: "power"
                tint: Theme.danger
                size: 20
                helpText: root.t("Quit App", "Uygulamadan Çık")
                onActivated: root.actions.quitApp()
            }
        }
    }

    ListView {
        id: cards
        objectName: "stripCards"
        anchors.top: parent.top
        anchors.topMargin: root.hasTarget ? 9 + 20 + 6 : 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: parent.width
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 10
        rightMargin: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.windows
        delegate: Item {
            required property int index
            required property string windowID
            required property string title
            required property string appName
            required property int pid
            required property bool isMinimized
            required property bool isHidden
            width: 186
            height: cards.height
            WindowPreviewCardView {
                objectName: "stripCard"
                anchors.verticalCenter: parent.verticalCenter
                width: 186
                windowId: parent.windowID
                title: parent.title
                appName: parent.appName
                isMinimized: parent.isMinimized
                isHidden: parent.isHidden
                thumbnailSource: root.thumbnailUrl(parent.windowID)
                appIconSource: Images.appIcon(parent.pid, 0)
                isSelected: false
                compact: true
                numberBadge: 0
                language: root.language
                accent: root.accent
                onFocusRequested: root.actions.activate(parent.index)
                onMinimizeRequested: root.actions.minimize(parent.index)
                onCloseRequested: root.actions.close(parent.index)
            }
        }
    }
}
