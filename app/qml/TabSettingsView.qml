import QtQuick
import QtQuick.Controls
import Swivra

// The "Settings" tab: the permissions, the excluded applications, the interface language, launch
// at login, logs and the reset to defaults. Only the text of the exclusion field is kept here (in
// the form state); everything else is the view model's and is written through at once.
StudioFormPage {
    id: root
    objectName: "tabSettingsView"

    property QtObject viewModel
    property QtObject actions
    property QtObject form
    property color accent: Theme.accent

    readonly property QtObject services: viewModel ? viewModel.services : null
    readonly property QtObject explorer: viewModel ? viewModel.explorer : null
    readonly property string language: viewModel ? viewModel.shared.languageCode : "en"
    readonly property var config: actions ? actions.config : ({})
    readonly property var excluded: config.excludedBundleIDs !== undefined ? config.excludedBundleIDs : []

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }
    function isExcluded(bundleID) {
        const wanted = bundleID.toLowerCase();
        for (const id of excluded) {
            if (id.toLowerCase() === wanted)
                return true;
        }
        return false;
    }
    function submitExclusion() {
        if (!root.actions.canExclude(root.form.manualBundleID))
            return;
        root.services.addExcludedBundleID(root.form.manualBundleID);
        root.form.manualBundleID = "";
    }

    // ---- Permissions ----
    Column {
        objectName: "permissionsSection"
        width: parent.width
        spacing: 8

        StudioSectionHeader {
            width: parent.width
            language: root.language
            title: root.t("Permissions", "İzinler")
            StudioPlainSymbolButton {
                objectName: "refreshPermissionsButton"
                symbol: "arrow.clockwise"
                size: 11
                tint: Theme.white(0.58)
                helpText: root.t("Refresh", "Yenile")
                onActivated: root.actions.refreshPermissions()
            }
        }
        MinimalGroupedSurface {
            width: parent.width
            padding: 0
            Column {
                width: parent.width
                StudioPermissionRow {
                    objectName: "permission_accessibility"
                    showsDivider: false
                    granted: root.services ? root.services.hasAccessibilityPermission : false
                    title: root.t("Accessibility", "Erişilebilirlik")
                    explanation: root.t("Required for native ⌥Tab tap, minimized window rescue, window close, and Dock hover. If toggle is ON in macOS Settings but stays ungranted, click Reset TCC.", "Yerel ⌥Tab kancası, küçültülenleri kurtarma, pencere kapatma ve Dock önizleme için. Ayarlarda açık görünmesine rağmen aktif olmuyorsa 'Eski İzni Sıfırla'ya tıklayın.")
                    grantedText: root.t("Granted", "Verildi")
                    primaryText: root.t("Allow", "İzin Ver")
                    secondaryText: root.t("Reset TCC", "Eski İzni Sıfırla")
                    onPrimaryClicked: root.services.requestAccessibilityPrompt()
                    onSecondaryClicked: root.services.resetStaleAccessibilityAndPrompt()
                }
                StudioPermissionRow {
                    objectName: "permission_inputMonitoring"
                    visible: root.services ? root.services.tapCreationBlockedDespiteAX : false
                    granted: false
                    title: root.t("Input Monitoring", "Giriş İzleme")
                    explanation: root.t("macOS denied CGEventTap despite Accessibility. Enable Swivra in Input Monitoring or rely on Carbon ⌥Tab fallback.", "Erişilebilirlik açıkken macOS CGEventTap oluşturmayı engelledi. Giriş İzleme'den izin verin veya Carbon ⌥Tab yedeğini kullanın.")
                    primaryText: root.t("Open", "Aç")
                    onPrimaryClicked: root.services.openInputMonitoringSettings()
                }
                StudioPermissionRow {
                    objectName: "permission_screenRecording"
                    granted: root.services ? root.services.hasScreenRecordingPermission : false
                    title: root.t("Screen Recording", "Ekran Kaydı")
                    explanation: root.t("Optional — enables live ScreenCaptureKit window previews.", "İsteğe bağlı — canlı ScreenCaptureKit pencere önizlemelerini açar.")
                    grantedText: root.t("Granted", "Verildi")
                    primaryText: root.t("Open", "Aç")
                    onPrimaryClicked: root.actions.openScreenRecordingSettings()
                }
            }
        }
    }

    // ---- Excluded Apps ----
    Column {
        objectName: "exclusionsSection"
        width: parent.width
        spacing: 8

        StudioSectionHeader {
            width: parent.width
            language: root.language
            title: root.t("Excluded Apps", "Hariç Tutulanlar")
        }
        MinimalGroupedSurface {
            width: parent.width
            padding: 16
            Column {
                width: parent.width
                spacing: 12

                Row {
                    width: parent.width
                    spacing: 8
                    Rectangle {
                        width: parent.width - excludeButton.width - 8
                        height: exclusionInput.implicitHeight + 14
                        radius: 8
                        color: Theme.white(0.06)
                        TextInput {
                            id: exclusionInput
                            objectName: "exclusionInput"
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            verticalAlignment: TextInput.AlignVCenter
                            color: "white"
                            selectionColor: Theme.withOpacity(root.accent, 0.45)
                            font.pointSize: Theme.pt(12.5)
                            clip: true
                            text: root.form ? root.form.manualBundleID : ""
                            onTextEdited: root.form.manualBundleID = text
                            onAccepted: root.submitExclusion()
                            Text {
                                anchors.fill: parent
                                verticalAlignment: Text.AlignVCenter
                                visible: exclusionInput.text.length === 0
                                text: root.t("Add bundle ID (e.g. com.apple.finder)…", "Paket kimliği ekle (örn. com.apple.finder)…")
                                color: Theme.white(0.38)
                                font: exclusionInput.font
                                elide: Text.ElideRight
                            }
                        }
                    }
                    QuorGlassButton {
                        id: excludeButton
                        objectName: "excludeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        isActive: true
                        enabled: root.form && root.actions ? root.actions.canExclude(root.form.manualBundleID) : false
                        text: root.t("Exclude", "Ekle")
                        onClicked: root.submitExclusion()
                    }
                }

                Flow {
                    objectName: "excludedChips"
                    visible: root.excluded.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: root.excluded
                        Rectangle {
                            id: excludedChip
                            required property string modelData
                            objectName: "excludedChip"
                            width: Math.max(190, Math.min(parent.width, excludedRow.implicitWidth + 20))
                            height: excludedRow.implicitHeight + 10
                            radius: height / 2
                            color: Theme.white(0.07)
                            Row {
                                id: excludedRow
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text {
                                    width: Math.min(implicitWidth, excludedChip.width - 20 - 6 - 14)
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: excludedChip.modelData
                                    elide: Text.ElideMiddle
                                    color: Theme.white(0.84)
                                    font.pointSize: Theme.pt(11)
                                    font.family: "DejaVu Sans Mono"
                                }
                                StudioPlainSymbolButton {
                                    objectName: "removeExcludedButton"
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: "xmark"
                                    size: 9
                                    tint: Theme.white(0.45)
                                    onActivated: root.services.removeExcludedBundleID(excludedChip.modelData)
                                }
                            }
                        }
                    }
                }

                ListView {
                    objectName: "quickChips"
                    visible: root.explorer && root.explorer.runningApps.count > 0
                    width: parent.width
                    height: visible ? 26 : 0
                    orientation: ListView.Horizontal
                    spacing: 6
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.explorer ? root.explorer.runningApps : null
                    delegate: Rectangle {
                        id: quickChip
                        required property string bundleID
                        required property string name
                        required property int pid
                        readonly property bool excludedApp: root.isExcluded(bundleID)
                        objectName: "quickChip"
                        width: quickRow.implicitWidth + 18
                        height: quickRow.implicitHeight + 10
                        radius: height / 2
                        color: excludedApp ? Theme.withOpacity(Theme.warning, 0.14) : Theme.white(0.05)
                        Row {
                            id: quickRow
                            anchors.centerIn: parent
                            spacing: 5
                            RoundedImage {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                radius: 3
                                source: Images.appIcon(quickChip.pid, 0)
                            }
                            Text {
                                objectName: "quickChipName"
                                anchors.verticalCenter: parent.verticalCenter
                                text: quickChip.name
                                color: quickChip.excludedApp ? Theme.warning : Theme.white(0.75)
                                font.pointSize: Theme.pt(11.5)
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.actions.toggleExcluded(quickChip.bundleID)
                        }
                    }
                }
            }
        }
    }

    // ---- General ----
    Column {
        objectName: "generalSection"
        width: parent.width
        spacing: 8

        StudioSectionHeader {
            width: parent.width
            language: root.language
            title: root.t("General", "Genel")
        }
        MinimalGroupedSurface {
            width: parent.width
            padding: 0
            Column {
                width: parent.width
                StudioSettingRow {
                    objectName: "row_language"
                    showsDivider: false
                    title: root.t("Language", "Dil")
                    QuorLanguagePicker {
                        objectName: "languagePicker"
                        showTitle: false
                        language: root.language
                        onSelected: code => root.actions.setLanguage(code)
                    }
                }
                StudioSettingRow {
                    objectName: "row_launchAtLogin"
                    title: root.t("Launch at macOS login", "macOS açılışında başlat")
                    StudioSwitch {
                        objectName: "toggle_launchAtLogin"
                        accent: root.accent
                        checked: root.services ? root.services.launchAtLogin : false
                        onToggled: on => root.services.toggleLaunchAtLogin(on)
                    }
                }
                Item {
                    objectName: "row_footer"
                    width: parent.width
                    height: resetButton.implicitHeight + 22
                    Rectangle {
                        x: 16
                        width: parent.width - 16
                        height: 1
                        color: Theme.white(0.07)
                    }
                    StudioCapsuleButton {
                        objectName: "logsButton"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: (root.actions ? root.actions.versionText : "") + "   " + root.t("Logs", "Loglar")
                        fontSize: 11
                        textColor: Theme.white(0.55)
                        fill: "transparent"
                        horizontalPadding: 0
                        onClicked: root.viewModel.isVersionLogsSheetPresented = true
                    }
                    QuorGlassButton {
                        id: resetButton
                        objectName: "resetDefaultsButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.t("Reset Defaults", "Varsayılanlara Dön")
                        onClicked: root.services.resetConfigToDefaults()
                    }
                }
            }
        }
    }
}
