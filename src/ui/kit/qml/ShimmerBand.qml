import QtQuick

// A highlight band, 0.6 of the width, sweeping across its container forever.
Item {
    id: root
    property real phase: -1.2
    enabled: false   // clicks and hover pass through

    Rectangle {
        x: root.width * root.phase
        width: root.width * 0.6
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.55) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }

    NumberAnimation {
        target: root
        property: "phase"
        from: -1.2
        to: 1.4
        duration: 1600
        loops: Animation.Infinite
        running: root.visible
    }
}
