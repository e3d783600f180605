import QtQuick
import Swivra

// The scenes the screenshot program renders; `scene` picks one. The element named
// "hoverTarget", when a scene has one, is where the program rests the pointer.
Rectangle {
    id: root

    property string scene: "cards"
    property string language: "en"

    width: loader.item ? loader.item.width + 48 : 200
    height: loader.item ? loader.item.height + 48 : 200
    color: "#2B3A40"

    // A desktop-like backdrop so that translucency shows.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#6D8BA0" }
            GradientStop { position: 0.5; color: "#3E4F5E" }
            GradientStop { position: 1; color: "#A07E5D" }
        }
    }

    Loader {
        id: loader
        x: 24
        y: 24
        sourceComponent: {
            switch (root.scene) {
            case "cards": return cards
            case "cardsCompact": return cardsCompact
            case "cardHovered": return cardHovered
            case "cardMinimizedHovered": return cardMinimizedHovered
            case "cardTitles": return cardTitles
            case "backdrops": return backdrops
            case "toasts": return toasts
            case "brand": return brand
            case "chrome": return chrome
            case "symbols": return symbols
            case "ground": return ground
            }
            return null
        }
    }

    component Card: WindowPreviewCardView {
        appName: "Editor"
        title: "notes.txt — Editor"
        windowId: "cg-101"
        thumbnailSource: Images.thumbnail(windowId, 1)
        appIconSource: Images.appIcon(412, 1)
        language: root.language
        width: compact ? 186 : 236
    }

    Component {
        id: cards
        Row {
            spacing: 16
            Card { numberBadge: 1; isSelected: true }
            Card { numberBadge: 2; windowId: "cg-102"; title: "Inbox (3)"; appName: "Mail"; appIconSource: Images.appIcon(413, 1) }
            Card { numberBadge: 3; windowId: "cg-none"; title: "Report.pdf"; appName: "Viewer"; appIconSource: Images.appIcon(414, 1) }
            Card { numberBadge: 4; windowId: "cg-none"; title: "Downloads"; appName: "Files"; isMinimized: true; appIconSource: Images.appIcon(415, 1) }
            Card { numberBadge: 10; windowId: "cg-none"; title: ""; appName: "Terminal"; isHidden: true; isSelected: true; appIconSource: Images.appIcon(416, 1) }
        }
    }

    Component {
        id: cardsCompact
        Row {
            spacing: 10
            Card { compact: true; numberBadge: 1; isSelected: true }
            Card { compact: true; numberBadge: 2; windowId: "cg-102"; title: "Inbox (3)"; appName: "Mail"; appIconSource: Images.appIcon(413, 1) }
            Card { compact: true; windowId: "cg-none"; title: "Downloads"; appName: "Files"; isMinimized: true; appIconSource: Images.appIcon(415, 1) }
        }
    }

    Component {
        id: cardHovered
        Row {
            spacing: 16
            Card { objectName: "hoverTarget"; numberBadge: 5; hasQuit: true }
            Card { compact: true; numberBadge: 6; isSelected: true }
        }
    }

    Component {
        id: cardMinimizedHovered
        Row {
            spacing: 16
            Card { objectName: "hoverTarget"; windowId: "cg-none"; title: "Downloads"; appName: "Files"; isMinimized: true; hasQuit: true; appIconSource: Images.appIcon(415, 1) }
        }
    }

    Component {
        id: cardTitles
        Column {
            spacing: 12
            Row {
                spacing: 12
                Card { title: "A very long window title that cannot fit in one line of the caption at all"; numberBadge: 1 }
                Card { compact: true; title: "Yıllık Bütçe Raporu — Çalışma Kitabı (Düzenleniyor)"; appName: "Tablo" }
                Card { title: "Ελληνικά έγγραφα και σημειώσεις"; appName: "Σημειώσεις"; windowId: "cg-102" }
            }
            Row {
                spacing: 12
                Card { title: "Отчёт за квартал — окончательная версия"; appName: "Редактор"; windowId: "cg-102" }
                Card { compact: true; title: "مستند جديد للمراجعة"; appName: "محرر"; isSelected: true; numberBadge: 9 }
                Card { title: "नया दस्तावेज़ — समीक्षा"; appName: "संपादक"; windowId: "cg-none"; isMinimized: true }
            }
        }
    }

    Component {
        id: backdrops
        Row {
            spacing: 24
            QuorMinimalHUDBackdrop { width: 420; height: 220; cornerRadius: 20
                Text { anchors.centerIn: parent; text: "radius 20"; color: Theme.textSecondary; font.pixelSize: 13 } }
            QuorMinimalHUDBackdrop { width: 420; height: 186; cornerRadius: 16
                Text { anchors.centerIn: parent; text: "radius 16"; color: Theme.textSecondary; font.pixelSize: 13 } }
        }
    }

    Component {
        id: toasts
        Column {
            spacing: 18
            QuorToastBanner { message: Texts.text("Window closed", "Pencere kapatıldı", "en") }
            QuorToastBanner { message: Texts.text("Window closed", "Pencere kapatıldı", "tr") }
            QuorToastBanner { isError: true; message: "Could not minimize the window: the application did not answer." }
            QuorToastBanner { isError: true; message: "Pencere küçültülemedi: uygulama yanıt vermedi. Çok uzun bir ileti, birden fazla satıra sarılmalıdır." }
        }
    }

    Component {
        id: brand
        Row {
            spacing: 24
            QuorBrandMark { size: 16 }
            QuorBrandMark { size: 20 }
            QuorBrandMark { size: 48 }
            QuorBrandMark { size: 96 }
            QuorBrandMark { size: 20; style: "mono" }
            QuorBrandMark { size: 96; style: "mono" }
        }
    }

    Component {
        id: chrome
        Column {
            spacing: 16
            Row {
                spacing: 14
                MinimalHoverIconButton { size: 20; symbol: "minus"; tint: Theme.warning }
                MinimalHoverIconButton { size: 20; symbol: "xmark"; tint: Theme.danger }
                MinimalHoverIconButton { objectName: "hoverTarget"; size: 20; symbol: "power"; tint: Theme.danger; helpText: "Quit App" }
                MinimalHoverIconButton { size: 28; symbol: "arrow.clockwise"; tint: "white" }
                MinimalHoverIconButton { size: 28; symbol: "eye.slash"; tint: "white" }
            }
            MinimalGroupedSurface {
                width: 360
                padding: 16
                cornerRadius: 14
                Column {
                    spacing: 8
                    Text { text: "GROUPED SURFACE"; color: Theme.white(0.55); font.pixelSize: 12; font.weight: Font.DemiBold }
                    Text { text: "Rows sit on white 0.055 with a 0.75 stroke."; color: Theme.textPrimary; font.pixelSize: 13 }
                }
            }
            QuorGlassCard {
                padding: 14
                cornerRadius: 12
                Row {
                    spacing: 8
                    QuorGlassButton { text: "Reset Filter" }
                    QuorGlassButton { text: "Exclude"; isActive: true }
                    QuorGlassButton { text: "Varsayılanlara Dön" }
                }
            }
        }
    }

    Component {
        id: symbols
        Grid {
            columns: 7
            spacing: 14
            Repeater {
                model: ["minus", "xmark", "xmark.circle.fill", "power", "arrow.up.left.and.arrow.down.right",
                    "arrow.down.right.and.arrow.up.left", "exclamationmark.triangle.fill", "checkmark.circle.fill",
                    "magnifyingglass", "macwindow", "eye.slash", "arrow.clockwise", "rectangle.stack",
                    "rectangle.stack.fill", "camera.viewfinder", "app.badge.checkmark", "display", "square.grid.2x2",
                    "rectangle.split.3x1", "dock.rectangle", "list.bullet", "play.fill", "sparkles", "lightbulb.fill",
                    "ladybug.fill", "bubble.left.and.bubble.right.fill"]
                Column {
                    required property string modelData
                    spacing: 4
                    width: 96
                    SymbolImage { anchors.horizontalCenter: parent.horizontalCenter; name: modelData; size: 28; color: "white" }
                    Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: modelData; color: Theme.textMuted; font.pixelSize: 9; wrapMode: Text.WrapAnywhere }
                }
            }
        }
    }

    Component {
        id: ground
        QuorGroundBackground { width: 760; height: 420
            QuorBrandMark { x: 24; y: 18; size: 20 }
            QuorToastBanner { anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom; anchors.bottomMargin: 20; message: "Permissions refreshed" }
        }
    }
}
