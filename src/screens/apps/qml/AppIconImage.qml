import QtQuick
import Ormelin

// An application's icon from its bundle, read in the background and cached; the generic
// application tile stands in while it loads and for a bundle without an icon.
Item {
    id: icon
    property string source
    property real radius: 12

    Rectangle {
        anchors.fill: parent
        radius: icon.radius
        color: Kit.color("secondary", 0.12)
        visible: image.status !== Image.Ready
    }
    Image {
        id: image
        anchors.fill: parent
        source: icon.source
        sourceSize.width: 128
        sourceSize.height: 128
        asynchronous: true
        smooth: true
        mipmap: true
        fillMode: Image.PreserveAspectFit
    }
}
