import QtQuick
import QtQuick.Controls
import Swivra

// The version-and-logs view: the header with the emblem and a close button, the version card,
// the release history, and the runtime log with its level filter and its actions. Everything is
// read again when the view is made (its model reads on completion).
Rectangle {
    id: root
    objectName: "versionAndLogsView"

    property string appName: "Swivra"
    property string language: "en"
    property color accent: Theme.accent
    // Whether there is a close button (and Escape closes).
    property bool closable: true
    readonly property alias model: logsModel

    signal closeRequested

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }
    function levelColor(level) {
        switch (level) {
        case "info":
            return Theme.success;
        case "warn":
            return Theme.warning;
        case "error":
            return Theme.danger;
        default:
            return Theme.textMuted;
        }
    }

    implicitWidth: 680
    implicitHeight: 540
    radius: 16
    color: Qt.rgba(0.03, 0.1, 0.13, 0.98)
    border.width: 1
    border.color: Theme.borderStrong
    clip: true

    VersionLogsModel {
        id: logsModel
        appName: root.appName
        language: root.language
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: root.closable && root.visible
        onActivated: root.closeRequested()
    }

    // Clicks inside the sheet stay in it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = false
    }

    // ---- Header ----
    Item {
        id: header
        x: 18
        y: 14
        width: parent.width - 36
        height: 28
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9
            QuorBrandMark {
                anchors.verticalCenter: parent.verticalCenter
                size: 20
                accent: root.accent
            }
            Text {
                objectName: "versionLogsTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.appName + " · " + root.t("Version & Logs", "Sürüm & Loglar")
                color: Theme.textPrimary
                font.pointSize: Theme.pt(16)
                font.weight: Font.Bold
            }
        }
        MinimalHoverIconButton {
            objectName: "versionLogsCloseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.closable
            symbol: "xmark"
            size: 24
            tint: Theme.white(0.75)
            helpText: root.t("Close", "Kapat")
            onActivated: root.closeRequested()
        }
    }

    Flickable {
        id: scroller
        objectName: "versionLogsScroller"
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + 10
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.bottomMargin: 14
        contentWidth: width
        contentHeight: cards.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        Column {
            id: cards
            width: scroller.width
            spacing: 12

            // ---- Version card ----
            QuorGlassCard {
                objectName: "versionCard"
                width: parent.width
                padding: 14
                Column {
                    width: parent.width
                    spacing: 8
                    CardTitle {
                        symbol: "tag"
                        text: root.t("Version & Release Info", "Sürüm Bilgileri")
                    }
                    Text {
                        width: parent.width
                        text: root.t("Application version details, full release changelog from initial release to latest, and runtime logs.", "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi ve çalışma logları.")
                        wrapMode: Text.WordWrap
                        color: Theme.textSecondary
                        font.pointSize: Theme.pt(11.5)
                    }
                    Row {
                        spacing: 8
                        InfoChip {
                            objectName: "versionChip"
                            title: root.t("Version", "Sürüm")
                            value: "v" + logsModel.shortVersion
                        }
                        InfoChip {
                            objectName: "buildChip"
                            title: "Build"
                            value: "#" + logsModel.buildNumber
                        }
                    }
                    Text {
                        objectName: "logFileName"
                        text: logsModel.logFileName
                        color: Theme.textMuted
                        font.pointSize: Theme.pt(10)
                        font.family: "DejaVu Sans Mono"
                    }
                }
            }

            // ---- Release history ----
            QuorGlassCard {
                objectName: "releaseCard"
                width: parent.width
                padding: 14
                Column {
                    width: parent.width
                    spacing: 10
                    CardTitle {
                        symbol: "clock"
                        text: root.t("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)")
                    }
                    Text {
                        objectName: "noReleasesText"
                        visible: releaseRows.count === 0
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: root.t("No release log records found for this build.", "Bu derleme için sürüm geçmişi kaydı bulunamadı.")
                        color: Theme.textMuted
                        font.pointSize: Theme.pt(11.5)
                    }
                    Repeater {
                        id: releaseRows
                        objectName: "releaseRows"
                        model: logsModel.releases
                        delegate: Column {
                            id: release
                            required property var modelData
                            objectName: "releaseRow"
                            width: parent.width
                            spacing: 3
                            Item {
                                width: parent.width
                                height: Math.max(releaseVersion.implicitHeight, releaseDate.implicitHeight)
                                Row {
                                    spacing: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text {
                                        id: releaseVersion
                                        objectName: "releaseVersion"
                                        text: release.modelData.version
                                        color: root.accent
                                        font.pointSize: Theme.pt(12.5)
                                        font.weight: Font.Bold
                                        font.family: "DejaVu Sans Mono"
                                    }
                                    Text {
                                        objectName: "releaseMeta"
                                        anchors.baseline: releaseVersion.baseline
                                        text: release.modelData.meta
                                        color: Theme.textSecondary
                                        font.pointSize: Theme.pt(10.5)
                                    }
                                }
                                Text {
                                    id: releaseDate
                                    objectName: "releaseDate"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: release.modelData.date
                                    color: Theme.textMuted
                                    font.pointSize: Theme.pt(10.5)
                                    font.family: "DejaVu Sans Mono"
                                }
                            }
                            Text {
                                objectName: "releaseSummary"
                                visible: text.length > 0
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: release.modelData.summary
                                color: Theme.textPrimary
                                font.pointSize: Theme.pt(11.5)
                            }
                            Repeater {
                                model: release.modelData.details
                                delegate: Text {
                                    required property string modelData
                                    objectName: "releaseDetail"
                                    width: release.width
                                    leftPadding: 8
                                    wrapMode: Text.Wrap
                                    text: modelData
                                    color: Theme.textSecondary
                                    font.pointSize: Theme.pt(11)
                                }
                            }
                        }
                    }
                }
            }

            // ---- Runtime logs ----
            QuorGlassCard {
                objectName: "logsCard"
                width: parent.width
                padding: 14
                Column {
                    width: parent.width
                    spacing: 10
                    CardTitle {
                        symbol: "doc.text"
                        text: root.t("Rotating Runtime Logs", "Uygulama Çalışma Logları")
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        StudioSegmentedPicker {
                            objectName: "levelFilter"
                            implicitWidth: 250
                            accent: root.accent
                            value: logsModel.minimumLevel
                            options: [{
                                    "value": "debug",
                                    "title": root.t("All", "Tümü")
                                }, {
                                    "value": "info",
                                    "title": "INFO+"
                                }, {
                                    "value": "warn",
                                    "title": "WARN+"
                                }, {
                                    "value": "error",
                                    "title": "ERROR"
                                }]
                            onChosen: value => logsModel.minimumLevel = value
                        }
                        StudioCapsuleButton {
                            objectName: "refreshLogsButton"
                            symbol: "arrow.clockwise"
                            text: root.t("Refresh logs", "Logları yenile")
                            fontSize: 11
                            verticalPadding: 5
                            onClicked: logsModel.refresh()
                        }
                        StudioCapsuleButton {
                            objectName: "copyLogsButton"
                            text: logsModel.copied ? root.t("Copied", "Kopyalandı") : root.t("Copy", "Kopyala")
                            fontSize: 11
                            verticalPadding: 5
                            onClicked: logsModel.copy()
                        }
                        StudioCapsuleButton {
                            objectName: "revealLogsButton"
                            text: root.t("Folder", "Klasör")
                            fontSize: 11
                            verticalPadding: 5
                            onClicked: logsModel.revealFolder()
                        }
                        StudioCapsuleButton {
                            objectName: "clearLogsButton"
                            text: root.t("Clear", "Temizle")
                            fontSize: 11
                            verticalPadding: 5
                            textColor: Theme.danger
                            onClicked: logsModel.clear()
                        }
                    }
                    Text {
                        objectName: "noEntriesText"
                        visible: entryRows.count === 0
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: root.t("No runtime log entries match the filter yet.", "Filtreye uyan çalışma logu henüz yok.")
                        color: Theme.textMuted
                        font.pointSize: Theme.pt(11.5)
                    }
                    Repeater {
                        id: entryRows
                        objectName: "entryRows"
                        model: logsModel.entries
                        delegate: Row {
                            id: entry
                            required property var modelData
                            objectName: "entryRow"
                            width: parent.width
                            spacing: 7
                            Text {
                                id: entryTime
                                objectName: "entryTime"
                                text: entry.modelData.time
                                color: Theme.textMuted
                                font.pointSize: Theme.pt(10.5)
                                font.family: "DejaVu Sans Mono"
                            }
                            Text {
                                id: entryLevel
                                objectName: "entryLevel"
                                width: 44
                                text: entry.modelData.label
                                color: root.levelColor(entry.modelData.level)
                                font.pointSize: Theme.pt(10.5)
                                font.weight: Font.DemiBold
                                font.family: "DejaVu Sans Mono"
                            }
                            Text {
                                id: entryCategory
                                objectName: "entryCategory"
                                text: "[" + entry.modelData.category + "]"
                                color: Theme.withOpacity(root.accent, 0.9)
                                font.pointSize: Theme.pt(10.5)
                                font.family: "DejaVu Sans Mono"
                            }
                            Text {
                                objectName: "entryMessage"
                                width: Math.max(40, entry.width - entryTime.width - entryLevel.width - entryCategory.width - 3 * entry.spacing)
                                text: entry.modelData.message
                                textFormat: Text.PlainText
                                // Words wrap whole; a word longer than the line breaks anywhere.
                                wrapMode: Text.Wrap
                                maximumLineCount: 6
                                elide: Text.ElideRight
                                color: Theme.textPrimary
                                font.pointSize: Theme.pt(11)
                            }
                        }
                    }
                }
            }
        }
    }

    component CardTitle: Row {
        property string symbol
        property string text
        spacing: 7
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            size: 13
            color: root.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.text
            color: Theme.textPrimary
            font.pointSize: Theme.pt(13)
            font.weight: Font.DemiBold
        }
    }

    component InfoChip: Rectangle {
        property string title
        property string value
        implicitWidth: chipRow.implicitWidth + 18
        implicitHeight: chipRow.implicitHeight + 10
        width: implicitWidth
        height: implicitHeight
        radius: 8
        color: Theme.surface2
        border.width: 1
        border.color: Theme.borderSubtle
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.baseline: chipValue.baseline
                text: parent.parent.title
                color: Theme.textMuted
                font.pointSize: Theme.pt(10.5)
            }
            Text {
                id: chipValue
                text: parent.parent.value
                color: Theme.textPrimary
                font.pointSize: Theme.pt(11.5)
                font.weight: Font.DemiBold
                font.family: "DejaVu Sans Mono"
            }
        }
    }
}
