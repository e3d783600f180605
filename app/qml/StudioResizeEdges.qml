import QtQuick

// Thin strips along the edges and corners of a window without a system frame: pressing one hands
// the resize to the window manager.
Item {
    id: root

    property real thickness: 5
    readonly property var target: Window.window
    readonly property bool resizable: target !== null && target.visibility === Window.Windowed

    Repeater {
        model: [{
                "edges": Qt.LeftEdge,
                "cursor": Qt.SizeHorCursor
            }, {
                "edges": Qt.RightEdge,
                "cursor": Qt.SizeHorCursor
            }, {
                "edges": Qt.TopEdge,
                "cursor": Qt.SizeVerCursor
            }, {
                "edges": Qt.BottomEdge,
                "cursor": Qt.SizeVerCursor
            }, {
                "edges": Qt.LeftEdge | Qt.TopEdge,
                "cursor": Qt.SizeFDiagCursor
            }, {
                "edges": Qt.RightEdge | Qt.BottomEdge,
                "cursor": Qt.SizeFDiagCursor
            }, {
                "edges": Qt.RightEdge | Qt.TopEdge,
                "cursor": Qt.SizeBDiagCursor
            }, {
                "edges": Qt.LeftEdge | Qt.BottomEdge,
                "cursor": Qt.SizeBDiagCursor
            }]
        MouseArea {
            required property var modelData
            readonly property bool atLeft: (modelData.edges & Qt.LeftEdge) !== 0
            readonly property bool atRight: (modelData.edges & Qt.RightEdge) !== 0
            readonly property bool atTop: (modelData.edges & Qt.TopEdge) !== 0
            readonly property bool atBottom: (modelData.edges & Qt.BottomEdge) !== 0
            readonly property bool corner: (atLeft || atRight) && (atTop || atBottom)
            objectName: "resizeEdge"
            enabled: root.resizable
            cursorShape: modelData.cursor
            x: atRight ? root.width - width : 0
            y: atBottom ? root.height - height : 0
            width: corner || atLeft || atRight ? root.thickness * (corner ? 2 : 1) : root.width
            height: corner || atTop || atBottom ? root.thickness * (corner ? 2 : 1) : root.height
            onPressed: root.target.startSystemResize(modelData.edges)
        }
    }
}
