import QtQuick
import Swivra

// A horizontal slider over [from, to] in steps of `stepSize`, tinted with the accent. `value` may
// lie beyond the track (the handle then sits at its end). Pressing or dragging reports the value
// under the pointer with moved(value), a press even when the handle is already there, so that a
// stored value beyond the track is replaced by the end the user touched.
Item {
    id: root

    property real from: 0
    property real to: 1
    property real stepSize: 1
    property real value: 0
    property color accent: Theme.accent
    readonly property real position: to > from ? Math.max(0, Math.min(1, (value - from) / (to - from))) : 0
    readonly property bool pressed: area.pressed

    signal moved(real value)

    implicitWidth: 200
    implicitHeight: 20

    function valueAt(x) {
        const fraction = Math.max(0, Math.min(1, (x - handle.width / 2) / Math.max(1, width - handle.width)));
        const raw = from + fraction * (to - from);
        const stepped = stepSize > 0 ? from + Math.round((raw - from) / stepSize) * stepSize : raw;
        return Math.max(from, Math.min(to, stepped));
    }

    Rectangle {
        objectName: "sliderTrack"
        x: handle.width / 2
        width: parent.width - handle.width
        anchors.verticalCenter: parent.verticalCenter
        height: 4
        radius: 2
        color: Theme.white(0.14)
        Rectangle {
            objectName: "sliderFill"
            width: root.position * parent.width
            height: parent.height
            radius: 2
            color: root.accent
        }
    }
    Rectangle {
        id: handle
        objectName: "sliderHandle"
        anchors.verticalCenter: parent.verticalCenter
        x: root.position * (root.width - width)
        width: 16
        height: 16
        radius: 8
        color: "white"
        border.width: 0.5
        border.color: Theme.black(0.2)
    }
    MouseArea {
        id: area
        objectName: "sliderArea"
        anchors.fill: parent
        preventStealing: true
        property real lastReported: NaN
        onPressed: mouse => {
            lastReported = root.valueAt(mouse.x);
            root.moved(lastReported);
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return;
            const next = root.valueAt(mouse.x);
            if (next !== lastReported) {
                lastReported = next;
                root.moved(next);
            }
        }
    }
}
