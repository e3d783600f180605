import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Swivra

// The in-app feedback form: the header with a close button, the kind, the sender, the title and
// details, up to five screenshots (pasted or chosen), the error and hint, "Open in Browser" and
// "Send Feedback"; after a successful send, the receipt card in its place.
Rectangle {
    id: root
    objectName: "feedbackSheet"

    property string appName: "Swivra"
    property string language: "en"
    property color accent: Theme.accent
    // Empty: the resolved service address.
    property string baseURL
    readonly property alias form: feedbackForm

    signal closeRequested

    function t(en, tr) {
        return Texts.text(en, tr, language);
    }

    implicitWidth: 620
    // As tall as what it shows; the owner caps it to its room and the form then scrolls.
    implicitHeight: header.y + header.height + (feedbackForm.hasReceipt ? 30 + receiptCard.implicitHeight + 30 : 14 + fields.implicitHeight + footer.height + 34)
    radius: 16
    color: Qt.rgba(0.03, 0.1, 0.13, 0.98)
    border.width: 1
    border.color: Theme.borderStrong
    clip: true

    FeedbackForm {
        id: feedbackForm
        appName: root.appName
        baseURL: root.baseURL
        language: root.language
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: root.visible
        onActivated: root.closeRequested()
    }

    // Clicks inside the sheet stay in it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = false
    }

    FileDialog {
        id: fileDialog
        objectName: "feedbackFileDialog"
        title: root.t("Choose Image…", "Görsel Seç…")
        fileMode: FileDialog.OpenFiles
        nameFilters: [root.t("Images", "Görseller") + " (*.png *.jpg *.jpeg *.webp *.gif *.PNG *.JPG *.JPEG *.WEBP *.GIF)"]
        onAccepted: feedbackForm.chooseFiles(selectedFiles)
    }

    // A labelled single-line field.
    component FormField: Column {
        id: field
        property string label
        property string placeholder
        property string value
        property int maximumLength: 200
        property alias input: textInput
        signal edited(string text)
        spacing: 5
        Text {
            text: field.label
            color: Theme.textSecondary
            font.pointSize: Theme.pt(11.5)
            font.weight: Font.DemiBold
        }
        Rectangle {
            width: field.width
            height: 32
            radius: 8
            color: Theme.surface2
            border.width: 1
            border.color: textInput.activeFocus ? Theme.withOpacity(root.accent, 0.7) : Theme.borderSubtle
            TextInput {
                id: textInput
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                verticalAlignment: TextInput.AlignVCenter
                color: Theme.textPrimary
                selectionColor: Theme.withOpacity(root.accent, 0.45)
                selectByMouse: true
                font.pointSize: Theme.pt(12.5)
                clip: true
                maximumLength: field.maximumLength
                text: field.value
                onTextEdited: field.edited(text)
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: textInput.text.length === 0
                    text: field.placeholder
                    color: Theme.textMuted
                    font: textInput.font
                    elide: Text.ElideRight
                }
            }
        }
    }

    // ---- Header ----
    Item {
        id: header
        x: 20
        y: 16
        width: parent.width - 40
        height: headerText.implicitHeight
        Column {
            id: headerText
            width: parent.width - 36
            spacing: 5
            Text {
                objectName: "feedbackTitle"
                width: parent.width
                text: root.t("We continuously improve our programs by listening to you", "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz")
                color: Theme.textPrimary
                font.pointSize: Theme.pt(16)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "feedbackSubtitle"
                width: parent.width
                text: root.t("Spotted a bug in " + root.appName + ", have a feature wish, or a new app idea? Share your email and an optional screenshot.", root.appName + " içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program fikriniz mi var? E-postanız ve ekran görüntüsüyle bize yazın.")
                color: Theme.textSecondary
                font.pointSize: Theme.pt(12)
                wrapMode: Text.Wrap
            }
        }
        MinimalHoverIconButton {
            objectName: "feedbackCloseButton"
            anchors.right: parent.right
            anchors.top: parent.top
            symbol: "xmark"
            size: 24
            tint: Theme.white(0.75)
            helpText: root.t("Close", "Kapat")
            onActivated: root.closeRequested()
        }
    }

    // ---- The form ----
    Flickable {
        id: scroller
        objectName: "feedbackScroller"
        visible: !feedbackForm.hasReceipt
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + 14
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: footer.height + 34
        contentWidth: width
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        Column {
            id: fields
            width: scroller.width
            spacing: 14

            Column {
                width: parent.width
                spacing: 7
                Text {
                    text: root.t("What is this about?", "Konu türü")
                    color: Theme.textSecondary
                    font.pointSize: Theme.pt(11.5)
                    font.weight: Font.DemiBold
                }
                Flow {
                    objectName: "feedbackKinds"
                    width: parent.width
                    spacing: 7
                    Repeater {
                        model: feedbackForm.kinds
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            readonly property bool selected: feedbackForm.kind === modelData.raw
                            objectName: "feedbackKind_" + modelData.raw
                            width: chipRow.implicitWidth + 22
                            height: 30
                            radius: 8
                            color: selected ? Theme.withOpacity(root.accent, 0.18) : Theme.surface2
                            border.width: 1
                            border.color: selected ? Theme.withOpacity(root.accent, 0.75) : Theme.borderSubtle
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: chip.modelData.symbol
                                    size: 13
                                    color: chip.selected ? root.accent : Theme.textSecondary
                                }
                                Text {
                                    objectName: "feedbackKindTitle"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.title
                                    color: chip.selected ? Theme.textPrimary : Theme.textSecondary
                                    font.pointSize: Theme.pt(12)
                                    font.weight: chip.selected ? Font.DemiBold : Font.Medium
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: feedbackForm.kind = chip.modelData.raw
                            }
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                FormField {
                    objectName: "feedbackEmail"
                    width: (parent.width - parent.spacing) / 2
                    label: root.t("Your Email *", "E-posta Adresiniz *")
                    placeholder: root.t("you@example.com", "ornek@eposta.com")
                    maximumLength: 254
                    value: feedbackForm.email
                    onEdited: text => feedbackForm.email = text
                }
                FormField {
                    objectName: "feedbackName"
                    width: (parent.width - parent.spacing) / 2
                    label: root.t("Name (optional)", "Adınız (opsiyonel)")
                    placeholder: root.t("Optional", "Opsiyonel")
                    maximumLength: 120
                    value: feedbackForm.senderName
                    onEdited: text => feedbackForm.senderName = text
                }
            }

            FormField {
                objectName: "feedbackSubject"
                width: parent.width
                label: root.t("Short Title *", "Kısa Başlık *")
                placeholder: root.t("Summarize in one line…", "Konuyu tek cümlede özetleyin…")
                maximumLength: 200
                value: feedbackForm.subject
                onEdited: text => feedbackForm.subject = text
            }

            Column {
                width: parent.width
                spacing: 5
                Text {
                    text: root.t("Details *", "Detaylar / Fikriniz *")
                    color: Theme.textSecondary
                    font.pointSize: Theme.pt(11.5)
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    width: parent.width
                    height: 120
                    radius: 8
                    color: Theme.surface2
                    border.width: 1
                    border.color: details.activeFocus ? Theme.withOpacity(root.accent, 0.7) : Theme.borderSubtle
                    Flickable {
                        id: detailsScroller
                        anchors.fill: parent
                        anchors.margins: 8
                        contentWidth: width
                        contentHeight: details.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {
                            policy: ScrollBar.AsNeeded
                        }
                        function ensureVisible(r) {
                            if (contentY >= r.y)
                                contentY = r.y;
                            else if (contentY + height <= r.y + r.height)
                                contentY = r.y + r.height - height;
                        }
                        TextEdit {
                            id: details
                            objectName: "feedbackDetails"
                            width: detailsScroller.width
                            color: Theme.textPrimary
                            selectionColor: Theme.withOpacity(root.accent, 0.45)
                            selectByMouse: true
                            font.pointSize: Theme.pt(12.5)
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            text: feedbackForm.message
                            onTextChanged: {
                                if (text !== feedbackForm.message)
                                    feedbackForm.message = text;
                            }
                            onCursorRectangleChanged: detailsScroller.ensureVisible(cursorRectangle)
                        }
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 8
                Text {
                    text: root.t("Screenshots (optional, up to 5)", "Ekran Görüntüleri (opsiyonel, en fazla 5)")
                    color: Theme.textSecondary
                    font.pointSize: Theme.pt(11.5)
                    font.weight: Font.DemiBold
                }
                Row {
                    spacing: 8
                    QuorGlassButton {
                        objectName: "feedbackPasteButton"
                        text: root.t("Paste Clipboard", "Panodan Yapıştır")
                        onClicked: feedbackForm.paste()
                    }
                    QuorGlassButton {
                        objectName: "feedbackChooseButton"
                        text: root.t("Choose Image…", "Görsel Seç…")
                        onClicked: fileDialog.open()
                    }
                }
                Flow {
                    objectName: "feedbackAttachments"
                    width: parent.width
                    spacing: 10
                    visible: feedbackForm.attachments.count > 0
                    Repeater {
                        model: feedbackForm.attachments
                        delegate: Column {
                            id: attachment
                            required property string attachmentId
                            required property string filename
                            required property string sizeText
                            required property string thumbnail
                            objectName: "feedbackAttachment"
                            spacing: 3
                            Rectangle {
                                width: 96
                                height: 72
                                radius: 8
                                color: Theme.surface1
                                border.width: 1
                                border.color: Theme.borderSubtle
                                clip: true
                                Image {
                                    objectName: "feedbackThumbnail"
                                    anchors.fill: parent
                                    anchors.margins: 1
                                    source: attachment.thumbnail
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: false
                                    visible: attachment.thumbnail.length > 0
                                }
                                SymbolImage {
                                    anchors.centerIn: parent
                                    visible: attachment.thumbnail.length === 0
                                    name: "camera.viewfinder"
                                    size: 22
                                    color: Theme.textMuted
                                }
                                Rectangle {
                                    objectName: "feedbackRemoveAttachment"
                                    anchors.top: parent.top
                                    anchors.right: parent.right
                                    anchors.margins: 4
                                    width: 20
                                    height: 20
                                    radius: 10
                                    color: Theme.black(0.7)
                                    border.width: 1
                                    border.color: Theme.borderStrong
                                    SymbolImage {
                                        anchors.centerIn: parent
                                        name: "xmark"
                                        size: 9
                                        color: Theme.textPrimary
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: feedbackForm.remove(attachment.attachmentId)
                                    }
                                    ToolTip.visible: removeHover.hovered
                                    ToolTip.delay: 700
                                    ToolTip.text: root.t("Remove", "Kaldır")
                                    HoverHandler {
                                        id: removeHover
                                    }
                                }
                            }
                            Text {
                                width: 96
                                text: attachment.sizeText
                                color: Theme.textMuted
                                font.pointSize: Theme.pt(10.5)
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- Error, hint and the two actions ----
    Column {
        id: footer
        objectName: "feedbackFooter"
        visible: !feedbackForm.hasReceipt
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        spacing: 10

        Row {
            objectName: "feedbackErrorRow"
            width: parent.width
            spacing: 7
            visible: feedbackForm.errorMessage.length > 0
            SymbolImage {
                id: errorIcon
                name: "exclamationmark.triangle.fill"
                size: 14
                color: Theme.warning
            }
            Text {
                objectName: "feedbackError"
                width: parent.width - errorIcon.width - parent.spacing
                text: feedbackForm.errorMessage
                color: Theme.danger
                font.pointSize: Theme.pt(12)
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "feedbackHint"
            width: parent.width
            visible: feedbackForm.statusHint.length > 0
            text: feedbackForm.statusHint
            color: Theme.textMuted
            font.pointSize: Theme.pt(11.5)
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Item {
            width: parent.width
            height: sendButton.height
            QuorGlassButton {
                objectName: "feedbackOpenInBrowser"
                anchors.left: parent.left
                text: root.t("Open in Browser", "Tarayıcıda Aç")
                onClicked: feedbackForm.openInBrowser()
            }
            Rectangle {
                id: sendButton
                objectName: "feedbackSendButton"
                anchors.right: parent.right
                width: sendLabel.implicitWidth + 28
                height: sendLabel.implicitHeight + 14
                radius: 8
                color: root.accent
                opacity: feedbackForm.isSubmitting ? 0.6 : (sendArea.pressed ? 0.78 : 1)
                Text {
                    id: sendLabel
                    objectName: "feedbackSendLabel"
                    anchors.centerIn: parent
                    text: feedbackForm.isSubmitting ? root.t("Sending…", "Gönderiliyor…") : root.t("Send Feedback", "Geri Bildirimi Gönder")
                    color: Theme.black(0.88)
                    font.pointSize: Theme.pt(12.5)
                    font.weight: Font.DemiBold
                }
                MouseArea {
                    id: sendArea
                    anchors.fill: parent
                    enabled: !feedbackForm.isSubmitting
                    cursorShape: Qt.PointingHandCursor
                    onClicked: feedbackForm.send()
                }
            }
        }
    }

    // ---- The receipt ----
    QuorGlassCard {
        id: receiptCard
        objectName: "feedbackReceipt"
        visible: feedbackForm.hasReceipt
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 30
        width: parent.width - 40
        padding: 22
        Column {
            width: receiptCard.width - 2 * receiptCard.padding
            spacing: 12
            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "checkmark.circle.fill"
                size: 34
                color: Theme.success
            }
            Text {
                objectName: "feedbackReceiptTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.t("Thank you for sharing!", "Zaman ayırıp yazdığınız için teşekkürler!")
                color: Theme.textPrimary
                font.pointSize: Theme.pt(16)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "feedbackReceiptMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: feedbackForm.receiptMessage
                color: Theme.textSecondary
                font.pointSize: Theme.pt(12.5)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                objectName: "feedbackReceiptReference"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.t("Reference", "Takip Kodu") + ": " + feedbackForm.receiptReference
                color: Theme.textPrimary
                font.pointSize: Theme.pt(12.5)
                font.weight: Font.DemiBold
                font.family: "DejaVu Sans Mono"
                textFormat: Text.PlainText
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "camera.viewfinder"
                    size: 14
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "feedbackReceiptAttachments"
                    anchors.verticalCenter: parent.verticalCenter
                    text: feedbackForm.receiptAttachments
                    color: Theme.textSecondary
                    font.pointSize: Theme.pt(12)
                    font.family: "DejaVu Sans Mono"
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                QuorGlassButton {
                    objectName: "feedbackSendAnother"
                    text: root.t("Send Another Note", "Yeni Bildirim Gönder")
                    onClicked: feedbackForm.startAnother()
                }
                QuorGlassButton {
                    objectName: "feedbackDone"
                    isActive: true
                    text: root.t("Done", "Tamam")
                    onClicked: root.closeRequested()
                }
            }
        }
    }
}
