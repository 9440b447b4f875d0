import QtQuick

// Fades its content in while it rises 8 into place, `delay` seconds after it is first shown.
Item {
    id: root
    property real delay: 0
    default property alias content: holder.data
    property bool shown: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.shown ? 1 : 0
        transform: Translate { y: root.shown ? 0 : 8; Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } } }
        Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
    }

    Timer {
        interval: Math.max(0, root.delay * 1000)
        running: true
        onTriggered: root.shown = true
    }
}
