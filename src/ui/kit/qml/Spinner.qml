import QtQuick
import Ormelin

// A small indeterminate spinner: three quarters of a ring turning once a second. Beside
// words that say what runs, so it is not read out itself.
RingGauge {
    id: spinner
    property real size: 14
    property color color: Kit.color("secondary")

    implicitWidth: size
    implicitHeight: size
    fraction: 0.75
    lineWidth: Math.max(1.5, size / 8)
    trackColor: "transparent"
    startColor: color
    endColor: color
    Accessible.ignored: true

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: spinner.visible
    }
}
