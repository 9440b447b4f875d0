import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

ApplicationWindow {
    id: window
    title: rootModel.windowTitle
    width: 1180
    height: 760
    minimumWidth: 980
    minimumHeight: 640
    visible: true
    color: Kit.color("windowBackground")
    font.family: Kit.uiFont

    // The window's root view model, given by whoever loads the window (loadMainWindow).
    required property RootViewModel rootModel

    // The keyboard's way through the window: the focused control is always scrolled into
    // view; a control that had the keyboard and went off or out of sight (its page changed
    // under it) hands it on to its `focusAfter` (waiting a while for it: Kit.handFocusOn) or
    // the next control, so it is never lost;
    // F6 and Ctrl+Tab (with Shift, the other way) move between the sidebar and the page, back
    // to the control the page had last. The window opens with the module list.
    property Item lastFocus: null
    property Item lastPageFocus: null
    // Where the control that lost the keyboard wanted it to go (its `focusAfter`), taken as
    // it lost it: the control may be gone by the time the keyboard is handed on (a clean
    // takes its card away), and the scope the focus fell back to holds it meanwhile.
    property var lostFocusAfter: undefined
    property Item fellBackTo: null
    onActiveFocusItemChanged: {
        const item = activeFocusItem
        if (item && !Kit.contains(item, lastFocus)) {
            Kit.reveal(item)
            lastFocus = item
            watchFocus(item)
            if (Kit.contains(detail, item))
                lastPageFocus = item
        } else if (lastFocus) {
            // The focus fell back to a scope or to nothing.
            lostFocusAfter = lastFocus.focusAfter
            fellBackTo = item
            recovery.restart()
        }
    }
    // A focused control that goes off or out of sight may keep Qt's focus without a word:
    // it is watched while it has the focus.
    property Item watchedFocus: null
    function watchFocus(item) {
        if (watchedFocus) {
            watchedFocus.visibleChanged.disconnect(focusWentOff)
            watchedFocus.enabledChanged.disconnect(focusWentOff)
        }
        watchedFocus = item
        if (item) {
            item.visibleChanged.connect(focusWentOff)
            item.enabledChanged.connect(focusWentOff)
        }
    }
    function focusWentOff() {
        if (!window)
            return  // the window is being torn down
        const item = window.lastFocus
        if (item && (!item.visible || !item.enabled)) {
            lostFocusAfter = item.focusAfter
            fellBackTo = activeFocusItem
            recovery.restart()
        }
    }
    Timer {
        id: recovery
        interval: 0
        onTriggered: {
            const lost = window.lastFocus
            const focused = window.activeFocusItem
            if (!lost || Kit.activeFocusItem(lost) === null) {
                // Gone with its page meanwhile, or taken out of the window to go (a list's row
                // made anew): where it wanted the keyboard to go, while the keyboard is still
                // where it fell back to.
                if (window.lostFocusAfter !== undefined && window.lostFocusAfter !== null
                        && focused === window.fellBackTo)
                    Kit.handFocusFrom(focused, window.lostFocusAfter)
                return
            }
            if ((focused && !Kit.contains(focused, lost)) || (lost.enabled && lost.visible))
                return
            Kit.handFocusOn(lost, lost.focusAfter)
        }
    }
    function switchRegion() {
        if (Kit.contains(sidebar, activeFocusItem)) {
            if (!Kit.placeFocus(lastPageFocus))
                Kit.focusFirst(detail)
        } else {
            sidebar.focusList()
        }
    }
    // F10 opens the menu with its first entry chosen, as the desktop's menu bars do, so the
    // keyboard (and a screen reader) is on an entry at once.
    Shortcut {
        sequence: "F10"
        enabled: !agentPanel.holdsKeyboard
        onActivated: {
            mainMenu.openedByKey = true
            mainMenu.popup(bar.itemAt(0), 0, bar.height)
        }
    }
    Shortcut {
        objectName: "regionShortcut"
        sequences: ["F6", "Shift+F6", "Ctrl+Tab", "Ctrl+Shift+Tab", "Ctrl+Backtab", "Ctrl+Shift+Backtab"]
        enabled: !agentPanel.holdsKeyboard
        onActivated: window.switchRegion()
        // The desktop's keymap reports Ctrl+Shift+Tab as two of these at once (Ctrl+Shift+Tab
        // and Ctrl+Backtab), which Qt calls ambiguous; both mean the same here.
        onActivatedAmbiguously: window.switchRegion()
    }
    Component.onCompleted: sidebar.focusList()

    menuBar: MenuBar {
        id: bar
        // A menu's title is what assistive tools call its entry in the bar, and their "press"
        // opens it.
        delegate: MenuBarItem {
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        Menu {
            id: mainMenu
            objectName: "mainMenu"
            title: "Ormelin"
            property bool openedByKey: false
            onOpened: {
                if (openedByKey)
                    currentIndex = 0
                openedByKey = false
            }
            // An entry made for an Action has no name of its own for assistive tools. No entry
            // opens a submenu or carries a check mark: without the style's arrow and check
            // images no picture is read (nor every image plugin loaded) at start.
            delegate: MenuItem {
                arrow: null
                indicator: null
                Accessible.name: text
                Accessible.onPressAction: if (enabled) clicked()
            }
            Action {
                text: "Ask AI…"
                shortcut: "Ctrl+Shift+A"
                onTriggered: NotificationCenter.post("OrmelinOpenAgent")
            }
            MenuSeparator {}
            Action {
                objectName: "closeWindowAction"
                text: "Close Window"
                shortcut: "Ctrl+W"
                onTriggered: window.close()
            }
            Action {
                objectName: "quitAction"
                text: "Quit Ormelin"
                shortcut: "Ctrl+Q"
                onTriggered: Qt.quit()
            }
        }
    }

    SplitView {
        id: split
        anchors.fill: parent
        orientation: Qt.Horizontal
        handle: Separator { vertical: true }

        Sidebar {
            id: sidebar
            SplitView.minimumWidth: 200
            SplitView.preferredWidth: 220
            SplitView.maximumWidth: 260
            root: window.rootModel
        }

        DetailArea {
            id: detail
            objectName: "detailArea"
            backEnabled: !agentPanel.holdsKeyboard
            SplitView.fillWidth: true
            root: window.rootModel
        }
    }

    // What the window says to a screen reader by itself (Announcer.say).
    AnnouncementArea {}

    AgentChatPanel {
        id: agentPanel
        controller: window.rootModel.agent
        anchors.fill: parent
        z: 10
    }
}
