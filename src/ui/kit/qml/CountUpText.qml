import QtQuick
import Ormelin

// A byte count that counts up to its value; values below 1 show at once.
UiText {
    id: root
    property real value: 0
    property real duration: 0.8
    property real displayed: 0
    property bool memoryStyle: false

    text: memoryStyle ? Kit.memoryBytes(Math.round(displayed)) : Kit.bytes(Math.round(displayed))

    function follow() {
        count.stop()
        if (value > 0) {
            count.to = value
            count.duration = duration * 1000
            count.start()
        } else {
            displayed = 0
        }
    }

    onValueChanged: follow()
    Component.onCompleted: follow()

    NumberAnimation { id: count; target: root; property: "displayed"; easing.type: Easing.OutCubic }
}
