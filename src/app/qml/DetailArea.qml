import QtQuick
import Ormelin

// The selected module's screen over the window background, under the window toolbar.
// A new screen slides in from the trailing edge while it fades in; the old one fades out,
// also when the module before had no screen or the new one has none.
//
// Every screen is a ModuleScreen: it hears `leaving` when the module changes, before the
// fade-out. When a press on the page changed the module, the keyboard goes on to the new
// screen's first control. The toolbar's navigation slot (its leading end) holds the current screen's
// `toolbarNavigation` while that screen is current, and gives it back as soon as another
// module is chosen; the toolbar's band takes the current screen's `toolbarColor`.
FocusScope {
    id: area
    required property RootViewModel root
    // What the keyboard falls back to for a moment while it goes elsewhere (a page made anew,
    // a dialog opening): a screen reader hears the module's name there, not the page's text,
    // and only when the keyboard stays there (fallback_focus.h).
    readonly property bool keyboardFallback: true
    Accessible.role: Accessible.Section
    Accessible.name: root.selection
    readonly property alias currentScreen: host.current
    // Alt+Left (the desktop's Back key) presses the back button the screen shows, in the
    // navigation slot or on the page (a kit button with `back` set), while this holds.
    property bool backEnabled: true
    // How long a module switch runs, in milliseconds (a test lengthens it to act during one).
    property int switchDuration: 250

    Shortcut {
        // Qt 6.4 declares StandardKey as a value type, a name its qmllint cannot resolve (later
        // versions declare it as a namespace).
        sequences: [StandardKey.Back] // qmllint disable unqualified
        enabled: area.backEnabled
        onActivated: {
            const button = Kit.backButton(area)
            if (button)
                button.clicked()
        }
    }

    OrmelinBackground { anchors.fill: parent }

    Item {
        id: toolbar
        objectName: "windowToolbar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        z: 1

        Rectangle {
            objectName: "windowToolbarBand"
            anchors.fill: parent
            color: host.current ? host.current.toolbarColor : "transparent"
            Accessible.ignored: true
        }

        Item {
            id: navigationSlot
            objectName: "toolbarNavigation"
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: item ? item.width : 0
            height: item ? item.height : 0
            // What the slot holds now.
            readonly property Item item: host.current ? host.current.toolbarNavigation : null
            property Item held: null
            onItemChanged: {
                if (held)
                    held.parent = null
                held = item
                if (item)
                    item.parent = navigationSlot
            }
        }
    }

    // Holds the current screen and, while it fades out, the one before. The incoming screen
    // takes input from the moment it is shown; the outgoing one takes none.
    Item {
        id: host
        anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
        clip: true
        property ModuleScreen current: null
        property var entering: null  // the entrance running now, if any
    }

    // Stands in for "no screen", so leaving a module for none fades the old screen out too.
    Component {
        id: noScreen
        ModuleScreen { objectName: "noScreen" }
    }

    Component {
        id: entrance
        ParallelAnimation {
            id: slide
            property Item screen
            NumberAnimation { target: slide.screen; property: "x"; from: host.width; to: 0; duration: area.switchDuration; easing.type: Easing.OutCubic }
            NumberAnimation { target: slide.screen; property: "opacity"; from: 0; to: 1; duration: area.switchDuration; easing.type: Easing.OutCubic }
            onFinished: {
                if (host.entering === slide)
                    host.entering = null
                destroy()
            }
        }
    }

    Component {
        id: departure
        NumberAnimation {
            property: "opacity"; to: 0; duration: area.switchDuration; easing.type: Easing.OutCubic
            onFinished: { target.destroy(); destroy() }
        }
    }

    function show() {
        // A press on the page chose the module (a finding's button, a module's tile): the
        // keyboard goes on to the new screen. Chosen from the module list, it stays there.
        const keyboardOnPage = host.current !== null && Kit.contains(host, area.Window.activeFocusItem)
        var url = String(area.root.screen)
        var component = url === "" ? noScreen : Qt.createComponent(url)
        var next = url === "" ? component.createObject(host) : component.createObject(host, { root: area.root })
        if (!next) {
            console.warn("DetailArea: cannot show " + url + ": " + component.errorString())
            return
        }
        next.width = Qt.binding(function() { return host.width })
        next.height = Qt.binding(function() { return host.height })
        if (host.entering)
            host.entering.complete()
        var old = host.current
        host.current = next
        if (keyboardOnPage) {
            placement.tries = 0
            placement.restart()
        }
        if (!old)
            return
        old.enabled = false
        old.leaving()
        old.z = 0
        next.z = 1
        departure.createObject(area, { target: old }).start()
        next.x = host.width
        next.opacity = 0
        host.entering = entrance.createObject(area, { screen: next })
        host.entering.start()
    }

    // Once the new screen shows its controls (it slides in; some fill in after): a few looks
    // until the keyboard is on it, then on its first control.
    Timer {
        id: placement
        property int tries: 0
        interval: 30
        repeat: true
        onTriggered: {
            const screen = host.current
            if (!screen || Kit.contains(screen, area.Window.activeFocusItem) || Kit.focusFirst(screen)
                    || ++tries >= 40)
                stop()
        }
    }

    Connections {
        target: area.root
        function onSelectionChanged() { area.show() }
    }
    Component.onCompleted: show()
}
