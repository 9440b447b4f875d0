import QtQuick

// A ring of white particles that flies out to 120 while fading, each time `trigger` changes.
Item {
    id: root
    property int trigger: 0
    property int count: 10
    property real spread: 0
    property real particleOpacity: 0
    property bool started: false
    property int seenTrigger: 0

    // Only changes after it is first shown replay the burst; the value it is created with
    // does not count as a change.
    Component.onCompleted: {
        seenTrigger = trigger
        started = true
    }
    onTriggerChanged: {
        if (!started || trigger === seenTrigger)
            return
        seenTrigger = trigger
        burst.stop()
        spread = 0
        particleOpacity = 1
        burst.start()
    }

    ParallelAnimation {
        id: burst
        NumberAnimation { target: root; property: "spread"; to: 120; duration: 900; easing.type: Easing.OutCubic }
        NumberAnimation { target: root; property: "particleOpacity"; to: 0; duration: 900; easing.type: Easing.OutCubic }
    }

    Repeater {
        model: Math.max(0, root.count)
        delegate: Rectangle {
            required property int index
            readonly property real angle: 2 * Math.PI * index / root.count
            width: 6
            height: 6
            radius: 3
            color: "white"
            opacity: root.particleOpacity
            x: root.width / 2 + Math.cos(angle) * root.spread - 3
            y: root.height / 2 + Math.sin(angle) * root.spread - 3
        }
    }
}
