import QtQuick
import QtQuick.Controls
import Swivra

// Opens the web feedback page: a compact icon, or a pill with a label.
Item {
    id: root
    objectName: "feedbackButton"

    property string appName: "Swivra"
    property string kind: "feature"
    property string language: "en"
    // "compactIcon" or "labeledPill".
    property string buttonStyle: "compactIcon"
    readonly property bool pill: buttonStyle === "labeledPill"

    signal activated
    // The desktop could not open the page (no browser registered): the owner may offer the form.
    signal pageUnavailable

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }

    implicitWidth: pill ? pillRow.implicitWidth + 20 : 24
    implicitHeight: pill ? 26 : 24

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: hover.hovered ? Theme.white(root.pill ? 0.16 : 0.1) : Theme.white(root.pill ? 0.1 : 0)
    }
    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: 6
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "bubble.left.and.bubble.right.fill"
            size: 14
            color: Theme.white(0.8)
        }
        Text {
            visible: root.pill
            anchors.verticalCenter: parent.verticalCenter
            text: root.t("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder")
            color: Theme.white(0.85)
            font.pointSize: Theme.pt(11.5)
            font.weight: Font.Medium
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: {
            if (!Kit.openFeedback(root.appName, root.kind, root.language))
                root.pageUnavailable();
            root.activated();
        }
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 700
    ToolTip.text: t("Listening to you — Report a bug or share an idea", "Sizi dinliyoruz — Hata bildir veya fikir paylaş")
}
