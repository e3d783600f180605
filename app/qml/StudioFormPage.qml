import QtQuick
import QtQuick.Controls
import Swivra

// The scrolling page of a settings tab: a column of sections at most 740 wide, centred, padded
// 24 by 22.
Flickable {
    id: page

    default property alias sections: column.data

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 44
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
    }

    Column {
        id: column
        objectName: "formColumn"
        width: Math.min(740, page.width - 48)
        x: Math.round((page.width - width) / 2)
        y: 22
        spacing: 20
    }
}
