import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

ApplicationWindow {
    id: window
    title: "Ormelin"
    width: 1180
    height: 760
    minimumWidth: 980
    minimumHeight: 640
    visible: true
    color: Kit.color("windowBackground")
    font.family: Kit.uiFont

    menuBar: MenuBar {
        // A menu's title is what assistive tools call its entry in the bar.
        delegate: MenuBarItem { Accessible.name: text }
        Menu {
            title: "Ormelin"
            // No entry opens a submenu or carries a check mark: without the style's arrow
            // and check images no picture is read (nor every image plugin loaded) at start.
            delegate: MenuItem { arrow: null; indicator: null }
            Action {
                text: "Ask AI…"
                shortcut: "Ctrl+Shift+A"
                onTriggered: notifications.post("OrmelinOpenAgent")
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
            SplitView.minimumWidth: 200
            SplitView.preferredWidth: 220
            SplitView.maximumWidth: 260
            root: rootModel
        }

        DetailArea {
            objectName: "detailArea"
            SplitView.fillWidth: true
            root: rootModel
        }
    }

    AgentChatPanel {
        anchors.fill: parent
        z: 10
    }
}
