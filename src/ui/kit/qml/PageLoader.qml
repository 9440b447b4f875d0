import QtQuick
import QtQuick.Controls
import Ormelin

// Shows one page of a screen at a time (the screen sets `sourceComponent`). When the page
// changes while the keyboard was on the page before (a press on "Review", "See All", Back),
// the keyboard goes on to the new page: to the control it was on when that page was last
// left (found again by its object name, or that of the nearest named item around it), else
// to the page's first control. When the keyboard was elsewhere (the module list), it stays
// there.
Loader {
    id: loader

    // The keyboard is on the page shown, or was when the page went away under it.
    property bool keyboardInside: false
    // The object name of the control the keyboard was on last, on the page shown.
    property string lastFocusName
    // By page (its component, an object: a Map tells them apart).
    property var lastFocusByPage: new Map()
    property Component shownComponent: null

    function follow(focused) {
        if (focused && Kit.contains(loader, focused)) {
            keyboardInside = true
            // The control, or the nearest item around it that has a name (a pill's frame).
            let named = focused
            while (named && named !== loader && named.objectName.length === 0)
                named = named.parent
            if (named && named !== loader)
                lastFocusName = named.objectName
        } else if (focused && !Kit.contains(focused, loader) && !Kit.contains(Overlay.overlay, focused)) {
            // Gone elsewhere. Focus that falls back to an ancestor (the page went away under
            // it) or into a dialog over the page still counts as on the page.
            keyboardInside = false
        }
    }
    Connections {
        target: loader.Window.window
        function onActiveFocusItemChanged() { loader.follow(loader.Window.activeFocusItem) }
    }

    onLoaded: {
        if (shownComponent)
            lastFocusByPage.set(shownComponent, lastFocusName)
        shownComponent = sourceComponent
        lastFocusName = ""
        if (keyboardInside) {
            placement.tries = 0
            placement.restart()
        }
    }
    // Once the new page is laid out and its controls show (some fade in): a few looks, until
    // the keyboard is on the page or has gone elsewhere.
    Timer {
        id: placement
        property int tries: 0
        interval: 30
        repeat: true
        onTriggered: {
            const focused = loader.Window.activeFocusItem
            if (!loader.item || Kit.contains(loader.item, focused)
                    || (focused && !Kit.contains(focused, loader) && !Kit.contains(Overlay.overlay, focused))) {
                stop()
                return
            }
            const name = loader.lastFocusByPage.get(loader.shownComponent)
            const last = ++tries >= 20
            if (Kit.focusFirst(Kit.findShown(loader.item, name ? name : ""))
                    || ((!name || last) && Kit.focusFirst(loader.item)) || last)
                stop()
        }
    }
}
