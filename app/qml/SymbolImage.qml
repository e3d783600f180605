import QtQuick
import Swivra

// One symbol of the application's set, drawn in one colour in a size x size box.
Image {
    id: root

    property string name
    property color color: "white"
    property real size: 12

    width: size
    height: size
    // Rendered at twice the box so that it stays sharp on dense screens and when scaled.
    sourceSize: Qt.size(Math.max(1, Math.ceil(size * 2)), Math.max(1, Math.ceil(size * 2)))
    source: name.length > 0 ? Symbols.tinted(name, color) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
