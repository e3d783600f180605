import QtQuick
import Swivra

// The application's emblem: three window cards stacked on a diagonal, the front one in the
// accent. `style` "color" (default) or "mono" (white only, for menu bars and small sizes).
Item {
    id: root

    property real size: 20
    property string style: "color"
    property color accent: Theme.accent

    readonly property bool mono: style === "mono"

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Repeater {
        model: 3

        Rectangle {
            required property int index
            // index 0 is the back card, 2 the front one.
            objectName: "brandCard" + index
            width: root.size * 0.64
            height: root.size * 0.46
            x: root.size * (0.30 - 0.11 * index)
            y: root.size * (0.08 + 0.16 * index)
            radius: root.size * 0.11
            antialiasing: true
            color: index === 2 ? (root.mono ? Theme.white(0.95) : root.accent) : Theme.white(index === 0 ? 0.28 : 0.5)
            border.width: Math.max(0.5, root.size * 0.03)
            border.color: index === 2 ? Theme.white(root.mono ? 0.0 : 0.35) : Theme.white(0.2)

            // The front card's title bar.
            Rectangle {
                visible: index === 2
                x: parent.width * 0.14
                y: parent.height * 0.2
                width: parent.width * 0.34
                height: Math.max(1, parent.height * 0.14)
                radius: height / 2
                color: root.mono ? Theme.black(0.55) : Theme.black(0.35)
            }
        }
    }
}
