import QtQuick
import QtQuick.Controls
import Swivra

// The version badge as a button, and beside it (spacing 5) the feedback button when asked for.
// The badge toggles `isPresented`, which shows the version-and-logs view as a sheet over the
// window; the feedback button opens the web feedback page.
Row {
    id: root
    objectName: "versionBadgeButton"

    property string appName: "Swivra"
    property string language: "en"
    property color accent: Theme.accent
    property bool showBuild: false
    property bool showFeedbackButton: false
    // Whether the version-and-logs sheet is shown.
    property bool isPresented: false

    // From the feedback button: the page could not be opened.
    signal feedbackPageUnavailable

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }

    spacing: 5

    QuorVersionBadge {
        id: badge
        objectName: "versionBadgeButtonBadge"
        anchors.verticalCenter: parent.verticalCenter
        showBuild: root.showBuild
        opacity: badgeArea.pressed ? 0.78 : 1
        MouseArea {
            id: badgeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.isPresented = !root.isPresented
        }
        ToolTip.visible: badgeArea.containsMouse
        ToolTip.delay: 700
        ToolTip.text: root.t("Version " + Kit.versionDetailed + " — Click to view Release History & Logs", "Sürüm " + Kit.versionDetailed + " — Sürüm Geçmişi ve Logları görmek için tıklayın")
    }
    QuorFeedbackButton {
        objectName: "versionBadgeFeedbackButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showFeedbackButton
        appName: root.appName
        language: root.language
        onPageUnavailable: root.feedbackPageUnavailable()
    }

    Popup {
        id: sheet
        objectName: "versionBadgeSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        dim: true
        padding: 0
        visible: root.isPresented
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: root.isPresented = false
        background: null
        Overlay.modal: Rectangle {
            color: Theme.black(0.45)
        }
        contentItem: QuorVersionAndLogsView {
            implicitWidth: Math.min(680, (sheet.parent ? sheet.parent.width : 680) - 24)
            implicitHeight: Math.min(540, (sheet.parent ? sheet.parent.height : 540) - 24)
            appName: root.appName
            language: root.language
            accent: root.accent
            onCloseRequested: root.isPresented = false
        }
    }
}
