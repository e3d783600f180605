import QtQuick
import Swivra

// The window ground: the palette's three stops from the top-left corner to the bottom-right one,
// and over them a glow of white 0.09 at the top-left corner fading out between 20 and 520 points.
GlassSurface {
    id: root

    property string palette: Theme.palette

    radius: 0
    gradientColors: Theme.groundOf(palette)
    radialColor: Theme.white(0.09)
    radialCenter: Qt.point(0, 0)
    radialStartRadius: 20
    radialEndRadius: 520
}
