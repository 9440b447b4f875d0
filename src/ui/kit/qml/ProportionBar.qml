import QtQuick
import Ormelin

// A bar filled to a fraction in a tint: at most `maximumWidth` wide (220 unless told), 4
// high unless told, its fill never narrower than `minimumFill`. `trackColor` is the empty
// part; `shimmer` sweeps a highlight over the fill (a scan under way). The fill glides to a
// new fraction. A bar that shows how far work has come (`progress`) is a progress bar to a
// screen reader, heard at `value` percent; any other bar draws a share beside the figure it
// stands for, and a screen reader skips it (it is no progress, and its changes are no news).
Item {
    id: root
    property real fraction: 0
    property color tint: Kit.color("accent")
    property real fillOpacity: 0.85
    property color trackColor: Kit.color("primary", 0.08)
    property real maximumWidth: 220
    property real thickness: 4
    property real minimumFill: 2
    property bool shimmer: false
    property bool progress: false

    // The fraction in whole percent, as read out; none for a share (Qt sends a screen reader
    // a value event at each change of an item's `value`).
    readonly property int value: progress ? Math.round(Math.max(0, Math.min(1, fraction)) * 100) : 0
    readonly property int from: 0
    readonly property int to: 100

    implicitWidth: Math.min(220, maximumWidth)
    implicitHeight: thickness
    Accessible.role: progress ? Accessible.ProgressBar : Accessible.Graphic
    Accessible.name: value + "%"
    Accessible.ignored: !progress

    Rectangle {
        id: track
        width: Kit.proportionBarWidth(root.width, root.maximumWidth)
        height: root.thickness
        radius: height / 2
        color: root.trackColor

        Rectangle {
            objectName: root.objectName.length > 0 ? root.objectName + "Fill" : ""
            height: parent.height
            radius: height / 2
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * root.fillOpacity)
            width: Kit.proportionFillWidth(track.width, root.fraction, root.minimumFill)
            clip: root.shimmer
            Behavior on width { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
            ShimmerBand { anchors.fill: parent; visible: root.shimmer }
        }
    }
}
