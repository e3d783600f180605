import QtQuick
import Swivra
import QtQuick.Controls
import "GlassColors.js" as GlassColors

// The one card that shows a window everywhere: the switcher HUD, the Dock strip and the explorer.
// It takes plain inputs; the caller decides what it shows and what its signals do.
Item {
    id: card

    // The window.
    property string windowId
    property string title
    property string appName
    property bool isMinimized: false
    // The window's application is hidden.
    property bool isHidden: false
    // The title as shown: trimmed, or the application's name when the title is blank.
    property string displayTitle: title.trim().length > 0 ? title.trim() : appName

    // Images: the thumbnail (none: the placeholder) and the application's icon.
    property url thumbnailSource
    property url appIconSource

    property bool isSelected: false
    property bool compact: false
    // 1 to 9 draws the jump number; anything else draws none.
    property int numberBadge: 0
    property string language: "en"
    // Whether the quit button exists (the caller handles quitRequested).
    property bool hasQuit: false
    property color accent: Theme.accent

    readonly property bool hovered: hover.hovered
    readonly property bool showsBadge: numberBadge >= 1 && numberBadge <= 9
    readonly property bool showsThumbnail: thumbnail.ready

    signal focusRequested
    signal minimizeRequested
    signal closeRequested
    signal quitRequested

    // Sizes of the two variants.
    readonly property real stackSpacing: compact ? 6 : 7
    readonly property real contentPadding: compact ? 7 : 8
    readonly property real previewHeight: compact ? 102 : 132
    readonly property real captionIconSize: compact ? 14 : 16
    readonly property real captionFontSize: compact ? 11.5 : 12
    readonly property real placeholderIconSize: compact ? 38 : 46

    readonly property real cornerRadius: 14
    readonly property real viewportRadius: 10

    // Eased state: 0/1 for hovered (0.14 s ease-out) and selected (a quick, nearly critically
    // damped settle of about 0.22 s).
    property real hoverProgress: hovered ? 1 : 0
    property real selectionProgress: isSelected ? 1 : 0
    Behavior on hoverProgress  {
        NumberAnimation {
            duration: 140
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }
    Behavior on selectionProgress  {
        NumberAnimation {
            duration: 220
            easing.type: Easing.OutCubic
        }
    }

    readonly property color fillColor: isSelected ? Theme.white(0.13) : GlassColors.mix(Theme.white(0.035), Theme.white(0.075), hoverProgress)
    readonly property color borderColor: isSelected ? Theme.withOpacity(accent, 0.85) : GlassColors.mix(Theme.white(0.06), Theme.white(0.18), hoverProgress)
    readonly property real borderWidth: isSelected ? 1.5 : 0.75

    implicitWidth: compact ? 192 : 224
    implicitHeight: contentPadding * 2 + previewHeight + stackSpacing + caption.height

    scale: 1 + 0.015 * selectionProgress
    transformOrigin: Item.Center

    // Only the rounded rectangle takes a tap. (Not as containmentMask: hover handling ignores
    // items that have one in this Qt; hovering the bare corners counts as hovering the card.)
    RoundedHitShape {
        id: hitShape
        anchors.fill: parent
        radius: card.cornerRadius
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: eventPoint => {
            if (hitShape.contains(eventPoint.position))
                card.focusRequested();
        }
    }

    DropShadow {
        objectName: "cardShadow"
        anchors.fill: background
        anchors.margins: -padding
        visible: card.selectionProgress > 0
        opacity: card.selectionProgress
        color: Theme.black(0.32)
        blur: 14
        offsetY: 6
        cornerRadius: card.cornerRadius
    }

    Rectangle {
        id: background
        objectName: "cardBackground"
        anchors.fill: parent
        radius: card.cornerRadius
        antialiasing: true
        color: card.fillColor
        border.color: card.borderColor
        border.width: card.borderWidth
        // The software renderer draws a scaled rounded rectangle from stretched pieces, which
        // leaves seams across the border; drawn once unscaled and then scaled as a picture, it
        // has none.
        layer.enabled: card.scale !== 1 && GraphicsInfo.api === GraphicsInfo.Software
        layer.smooth: true
    }

    Item {
        id: viewport
        objectName: "previewViewport"
        x: card.contentPadding
        y: card.contentPadding
        width: card.width - 2 * card.contentPadding
        height: card.previewHeight

        RoundedImage {
            id: thumbnail
            objectName: "thumbnail"
            anchors.fill: parent
            radius: card.viewportRadius
            fill: true
            source: card.thumbnailSource
            visible: ready
        }

        Item {
            id: placeholder
            objectName: "placeholder"
            anchors.fill: parent
            visible: !thumbnail.ready

            GlassSurface {
                objectName: "placeholderGround"
                anchors.fill: parent
                radius: card.viewportRadius
                gradientColors: [Theme.white(0.065), Theme.black(0.24)]
                radialColor: card.isSelected ? Theme.withOpacity(card.accent, 0.16) : Theme.white(0.08)
                radialCenter: Qt.point(0.5, 0.5)
                radialStartRadius: 4
                radialEndRadius: 88
            }

            DropShadow {
                objectName: "placeholderIconShadow"
                anchors.fill: placeholderIcon
                anchors.margins: -padding
                source: card.appIconSource
                opacity: placeholderIcon.opacity
                color: Theme.black(0.28)
                blur: 10
                offsetY: 4
            }

            RoundedImage {
                id: placeholderIcon
                objectName: "placeholderIcon"
                anchors.centerIn: parent
                width: card.placeholderIconSize
                height: card.placeholderIconSize
                fill: false
                source: card.appIconSource
                opacity: card.isMinimized ? 0.65 : 0.96
            }
        }

        Rectangle {
            objectName: "viewportBorder"
            anchors.fill: parent
            radius: card.viewportRadius
            antialiasing: true
            color: "transparent"
            border.color: card.isSelected ? Theme.white(0.45) : Theme.white(0.09)
            border.width: card.isSelected ? 1 : 0.5
        }

        // Badge on the left, hover buttons on the right, pinned to the top, padded 6.
        Item {
            objectName: "viewportTopRow"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            height: Math.max(badge.visible ? badge.height : 0, hoverButtons.height)

            Rectangle {
                id: badge
                objectName: "numberBadge"
                visible: card.showsBadge
                width: 17
                height: 17
                radius: 8.5
                antialiasing: true
                color: card.isSelected ? Theme.white(0.92) : Theme.black(0.42)

                Text {
                    objectName: "numberBadgeText"
                    anchors.centerIn: parent
                    text: card.showsBadge ? String(card.numberBadge) : ""
                    color: card.isSelected ? Theme.black(0.88) : Theme.white(0.75)
                    font.pointSize: Theme.pt(9.5)
                    font.weight: Font.DemiBold
                    font.family: "DejaVu Sans Mono"
                }
            }

            // Shown while hovered, fading and growing from 0.92 in with the hover. The buttons
            // are built when first shown: most cards of a long list are never hovered.
            Item {
                id: hoverButtons
                objectName: "hoverButtons"
                anchors.right: parent.right
                width: hoverButtonsLoader.item ? hoverButtonsLoader.item.implicitWidth : 0
                height: 20
                visible: card.hovered || card.hoverProgress > 0
                opacity: card.hoverProgress
                scale: 0.92 + 0.08 * card.hoverProgress

                Loader {
                    id: hoverButtonsLoader
                    active: hoverButtons.visible
                    sourceComponent: Row {
                        objectName: "hoverButtonRow"
                        spacing: 4

                        MinimalHoverIconButton {
                            objectName: card.isMinimized ? "restoreButton" : "minimizeButton"
                            size: 20
                            symbol: card.isMinimized ? "arrow.up.left.and.arrow.down.right" : "minus"
                            tint: Theme.warning
                            helpText: card.isMinimized ? Texts.text("Restore Window", "Pencereyi Geri Yükle", card.language) : Texts.text("Minimize (M)", "Küçült (M)", card.language)
                            onActivated: card.minimizeRequested()
                        }

                        MinimalHoverIconButton {
                            objectName: "closeButton"
                            size: 20
                            symbol: "xmark"
                            tint: Theme.danger
                            helpText: Texts.text("Close (W)", "Kapat (W)", card.language)
                            onActivated: card.closeRequested()
                        }

                        MinimalHoverIconButton {
                            objectName: "quitButton"
                            visible: card.hasQuit
                            size: 20
                            symbol: "power"
                            tint: Theme.danger
                            helpText: Texts.text("Quit " + card.appName, card.appName + " Çık", card.language)
                            onActivated: card.quitRequested()
                        }
                    }
                }
            }
        }
    }

    // Caption: icon, title (one line, cut at the tail), a flexible space of at least 2, status dot;
    // 6 apart, padded 2 on both sides.
    Item {
        id: caption
        objectName: "caption"
        x: card.contentPadding + 2
        y: card.contentPadding + card.previewHeight + card.stackSpacing
        width: card.width - 2 * card.contentPadding - 4
        height: Math.max(card.captionIconSize, titleText.implicitHeight)

        readonly property real statusWidth: statusDot.visible ? statusDot.width + 6 : 0

        RoundedImage {
            id: captionIcon
            objectName: "captionIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: card.captionIconSize
            height: card.captionIconSize
            radius: 3.5
            fill: true
            source: card.appIconSource
        }

        Text {
            id: titleText
            objectName: "captionTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: captionIcon.width + 6
            width: Math.max(0, Math.min(implicitWidth, caption.width - x - 6 - 2 - caption.statusWidth))
            text: card.displayTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            textFormat: Text.PlainText
            color: card.isSelected ? "white" : Theme.white(0.84)
            font.pointSize: Theme.pt(card.captionFontSize)
            font.weight: card.isSelected ? Font.DemiBold : Font.Medium
        }

        Rectangle {
            id: statusDot
            objectName: "statusDot"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: card.isMinimized || card.isHidden
            width: card.isMinimized ? 6 : 5.5
            height: width
            radius: width / 2
            antialiasing: true
            color: card.isMinimized ? Theme.warning : Theme.white(0.35)

            readonly property string helpText: card.isMinimized ? Texts.text("Minimized", "Küçültüldü", card.language) : Texts.text("Hidden", "Gizli", card.language)

            HoverHandler {
                id: dotHover
            }
            ToolTip.visible: dotHover.hovered
            ToolTip.text: helpText
            ToolTip.delay: 700
        }
    }
}
