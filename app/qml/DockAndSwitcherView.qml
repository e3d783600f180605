import QtQuick
import QtQuick.Controls
import Swivra

// The "Switcher & Dock" tab: the HUD's layout, the switcher's behaviour and the Dock preview.
// Every control reads the configuration and writes through at once (set, clamp, save, re-apply).
StudioFormPage {
    id: root
    objectName: "dockAndSwitcherView"

    property QtObject viewModel
    property QtObject actions
    property color accent: Theme.accent

    readonly property QtObject services: viewModel ? viewModel.services : null
    readonly property QtObject switcher: viewModel ? viewModel.switcher : null
    readonly property string language: viewModel ? viewModel.shared.languageCode : "en"
    readonly property var config: actions ? actions.config : ({})

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }

    // ---- Switcher Style ----
    Column {
        objectName: "styleSection"
        width: parent.width
        spacing: 10

        StudioSectionHeader {
            width: parent.width
            language: root.language
            title: root.t("Switcher Style", "Değiştirici Görünümü")
            StudioCapsuleButton {
                objectName: "previewHUDButton"
                symbol: "play.fill"
                symbolSize: 9
                text: root.t("Preview HUD", "HUD'u Önizle")
                fontSize: 11.5
                fill: Theme.white(0.1)
                horizontalPadding: 10
                verticalPadding: 4.5
                onClicked: root.actions.togglePreviewSwitcher()
            }
        }

        Grid {
            id: tiles
            width: parent.width
            columns: 2
            spacing: 10
            Repeater {
                model: root.actions ? root.actions.appearanceStyles() : []
                delegate: Rectangle {
                    id: tile
                    required property string modelData
                    readonly property bool selected: root.config.appearanceStyle === modelData
                    objectName: "styleTile_" + modelData
                    width: (tiles.width - tiles.spacing) / 2
                    height: tileColumn.implicitHeight + 24
                    radius: 13
                    color: selected ? Theme.white(0.1) : Theme.white(0.045)
                    border.width: selected ? 1.25 : 0.75
                    border.color: selected ? Theme.withOpacity(root.accent, 0.75) : Theme.white(0.08)
                    Behavior on color  {
                        ColorAnimation {
                            duration: 160
                            easing.type: Easing.OutCubic
                        }
                    }

                    Column {
                        id: tileColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 9
                        StudioStyleSchematic {
                            width: parent.width
                            style: tile.modelData
                            primary: tile.selected ? Theme.withOpacity(root.accent, 0.75) : Theme.white(0.32)
                        }
                        Item {
                            width: parent.width
                            height: styleTitle.implicitHeight
                            Text {
                                id: styleTitle
                                objectName: "styleTitle"
                                text: root.language.length >= 0 && root.actions ? root.actions.styleTitle(tile.modelData) : ""
                                color: tile.selected ? "white" : Theme.white(0.84)
                                font.pointSize: Theme.pt(12.5)
                                font.weight: Font.DemiBold
                            }
                            Rectangle {
                                objectName: "styleSelectedDot"
                                visible: tile.selected
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 7
                                height: 7
                                radius: 3.5
                                color: root.accent
                            }
                        }
                        Text {
                            width: parent.width
                            text: root.language.length >= 0 && root.actions ? root.actions.styleSubtitle(tile.modelData) : ""
                            color: Theme.white(0.52)
                            font.pointSize: Theme.pt(11)
                            wrapMode: Text.WordWrap
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.actions.setAppearanceStyle(tile.modelData)
                    }
                }
            }
        }
    }

    // ---- ⌥Tab Switcher ----
    Column {
        objectName: "switcherSection"
        width: parent.width
        spacing: 8

        StudioSectionHeader {
            width: parent.width
            language: root.language
            title: root.t("⌥Tab Switcher", "⌥Tab Değiştirici")
            StudioStatusIndicator {
                objectName: "switcherStatus"
                active: root.services && (root.services.isAltTabTapActive || root.services.isCarbonAltTabFallbackActive)
                text: root.services && root.services.isAltTabTapActive ? root.t("Active (CGEventTap)", "Aktif (CGEventTap)") : root.services && root.services.isCarbonAltTabFallbackActive ? root.t("Active (Carbon ⌥Tab)", "Aktif (Carbon ⌥Tab)") : root.t("⌥⌘W Only", "Yalnızca ⌥⌘W")
            }
        }
        MinimalGroupedSurface {
            width: parent.width
            padding: 0
            cornerRadius: 14
            Column {
                width: parent.width
                Repeater {
                    model: [{
                            "field": "enableAltTabCapture",
                            "en": "Intercept ⌥Tab & ⌥⇧Tab globally",
                            "tr": "⌥Tab ve ⌥⇧Tab kısayolunu global yakala",
                            "subEn": "Release ⌥ to switch · Press ⌥` to cycle scope",
                            "subTr": "Geçmek için ⌥ bırak · Kapsam için ⌥`"
                        }, {
                            "field": "showMinimizedWindows",
                            "en": "Include minimized windows",
                            "tr": "Küçültülmüş pencereleri dahil et",
                            "subEn": "Automatically restores minimized windows when chosen",
                            "subTr": "Seçildiğinde otomatik geri yükler"
                        }, {
                            "field": "showHiddenApps",
                            "en": "Include hidden apps (⌘H)",
                            "tr": "Gizlenmiş uygulamaları dahil et (⌘H)",
                            "subEn": "",
                            "subTr": ""
                        }, {
                            "field": "showNumberShortcuts",
                            "en": "Show 1–9 instant jump badges",
                            "tr": "1–9 hızlı geçiş numaralarını göster",
                            "subEn": "Press ⌥1–9 or ⌘1–9 to jump straight to a window",
                            "subTr": "Doğrudan atlamak için ⌥1–9 veya ⌘1–9"
                        }]
                    delegate: StudioSettingRow {
                        id: switchRow
                        required property var modelData
                        required property int index
                        objectName: "row_" + modelData.field
                        showsDivider: index > 0
                        title: root.t(modelData.en, modelData.tr)
                        subtitle: root.t(modelData.subEn, modelData.subTr)
                        StudioSwitch {
                            objectName: "toggle_" + switchRow.modelData.field
                            accent: root.accent
                            checked: root.config[switchRow.modelData.field] === true
                            onToggled: on => root.actions.setSwitch(switchRow.modelData.field, on)
                        }
                    }
                }
                StudioSettingRow {
                    objectName: "row_maxThumbnailsPerRow"
                    title: root.t("Grid columns", "Izgara sütunu")
                    StudioStepper {
                        objectName: "gridColumnsStepper"
                        from: 2
                        to: 6
                        value: root.config.maxThumbnailsPerRow !== undefined ? root.config.maxThumbnailsPerRow : 4
                        onStepped: value => root.actions.setGridColumns(value)
                    }
                }
                StudioSettingRow {
                    objectName: "row_thumbnailQuality"
                    title: root.t("Thumbnail quality", "Önizleme kalitesi")
                    StudioSegmentedPicker {
                        objectName: "thumbnailQualityPicker"
                        width: 310
                        accent: root.accent
                        value: root.config.thumbnailQuality !== undefined ? root.config.thumbnailQuality : ""
                        options: {
                            const list = [];
                            if (!root.actions || root.language.length < 0)
                                return list;
                            for (const raw of root.actions.thumbnailQualities())
                                list.push({
                                        "value": raw,
                                        "title": root.actions.qualityTitle(raw)
                                    });
                            return list;
                        }
                        onChosen: raw => root.actions.setThumbnailQuality(raw)
                    }
                }
            }
        }
    }

    // ---- Dock Preview ----
    Column {
        objectName: "dockSection"
        width: parent.width
        spacing: 8

        StudioSectionHeader {
            width: parent.width
            language: root.language
            title: root.t("Dock Preview", "Dock Önizleme")
            StudioStatusIndicator {
                objectName: "dockStatus"
                active: root.services ? root.services.isDockHoverActive : false
                text: active ? root.t("Listening", "Hazır") : root.t("Paused", "Kapalı")
            }
        }
        MinimalGroupedSurface {
            width: parent.width
            padding: 0
            cornerRadius: 14
            Column {
                width: parent.width
                StudioSettingRow {
                    objectName: "row_enableDockHoverPreview"
                    showsDivider: false
                    title: root.t("Show live window previews on Dock hover", "Dock ikonu üzerine gelince canlı önizleme göster")
                    subtitle: root.t("Zero idle CPU — activates only inside the Dock edge band", "Boşta sıfır CPU — yalnızca Dock kenarında etkinleşir")
                    StudioSwitch {
                        objectName: "toggle_enableDockHoverPreview"
                        accent: root.accent
                        checked: root.config.enableDockHoverPreview === true
                        onToggled: on => root.actions.setSwitch("enableDockHoverPreview", on)
                    }
                }
                Item {
                    objectName: "row_dockHoverDelay"
                    width: parent.width
                    height: delayColumn.implicitHeight + 24
                    Rectangle {
                        x: 16
                        width: parent.width - 16
                        height: 1
                        color: Theme.white(0.07)
                    }
                    Column {
                        id: delayColumn
                        x: 16
                        y: 12
                        width: parent.width - 32
                        spacing: 6
                        Item {
                            width: parent.width
                            height: delayTitle.implicitHeight
                            Text {
                                id: delayTitle
                                text: root.t("Hover delay", "Gecikme")
                                color: "white"
                                font.pointSize: Theme.pt(13)
                            }
                            Text {
                                objectName: "delayValue"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: (root.config.dockHoverDelayMs !== undefined ? root.config.dockHoverDelayMs : 0) + " ms"
                                color: root.accent
                                font.pointSize: Theme.pt(11.5)
                                font.weight: Font.Medium
                            }
                        }
                        StudioSlider {
                            objectName: "delaySlider"
                            width: parent.width
                            from: 80
                            to: 900
                            stepSize: 20
                            accent: root.accent
                            value: root.config.dockHoverDelayMs !== undefined ? root.config.dockHoverDelayMs : 260
                            onMoved: value => root.actions.setDockHoverDelay(value)
                        }
                    }
                }
                Item {
                    objectName: "row_dockTest"
                    width: parent.width
                    height: testButton.implicitHeight + 22
                    Rectangle {
                        x: 16
                        width: parent.width - 16
                        height: 1
                        color: Theme.white(0.07)
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.t("Preview how the Dock strip looks on screen", "Dock önizleme şeridini ekranda test edin")
                        color: Theme.white(0.55)
                        font.pointSize: Theme.pt(12)
                    }
                    QuorGlassButton {
                        id: testButton
                        objectName: "testPreviewButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.t("Test Preview", "Önizlemeyi Test Et")
                        onClicked: root.viewModel.dockPreview.simulateDockPreviewTest()
                    }
                }
            }
        }
    }
}
