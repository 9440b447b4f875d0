import QtQuick
import QtQuick.Controls
import Ormelin

// The selected module's screen over the window background, under the window toolbar.
// A new screen slides in from the trailing edge while it fades in; the old one fades out,
// also when the module before had no screen or the new one has none.
//
// The toolbar's navigation slot (its leading end) shows what the current screen offers
// there: a screen declares `property Component toolbarNavigation`, built in the slot while
// the screen is current and dropped as soon as another module is chosen.
Item {
    id: area
    required property var root
    readonly property alias currentScreen: stack.currentItem

    OrmelinBackground { anchors.fill: parent }

    Item {
        id: toolbar
        objectName: "windowToolbar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        z: 1

        Loader {
            id: navigationSlot
            objectName: "toolbarNavigation"
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            sourceComponent: stack.currentItem && stack.currentItem.toolbarNavigation
                             ? stack.currentItem.toolbarNavigation : null
        }
    }

    StackView {
        id: stack
        anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
        clip: true

        readonly property Transition enter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: stack.width; to: 0; duration: 250; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
            }
        }
        readonly property Transition exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250; easing.type: Easing.OutCubic }
        }
        pushEnter: enter
        pushExit: exit
        replaceEnter: enter
        replaceExit: exit
    }

    // Stands in for "no screen", so leaving a module for none fades the old screen out too.
    Component {
        id: noScreen
        Item { objectName: "noScreen" }
    }

    function show() {
        var url = area.root.screen.toString()
        if (stack.depth === 0) {
            if (url === "")
                stack.push(noScreen, {}, StackView.Immediate)
            else
                stack.push(url, { root: area.root }, StackView.Immediate)
        } else if (url === "") {
            stack.replace(noScreen)
        } else {
            stack.replace(url, { root: area.root })
        }
    }

    Connections {
        target: area.root
        function onSelectionChanged() { area.show() }
    }
    Component.onCompleted: show()
}
