import QtQuick
import QtQuick.Controls
import Ormelin

// The selected module's screen over the window background. A new screen slides in from
// the trailing edge while it fades in; the old one fades out.
Item {
    id: area
    required property var root

    OrmelinBackground { anchors.fill: parent }

    StackView {
        id: stack
        anchors.fill: parent
        clip: true

        replaceEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: stack.width; to: 0; duration: 250; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
            }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250; easing.type: Easing.OutCubic }
        }
    }

    function show() {
        var url = area.root.screen.toString()
        if (url === "") {
            stack.clear()
            return
        }
        if (stack.depth === 0)
            stack.push(url, { root: area.root })
        else
            stack.replace(url, { root: area.root })
    }

    Connections {
        target: area.root
        function onSelectionChanged() { area.show() }
    }
    Component.onCompleted: show()
}
