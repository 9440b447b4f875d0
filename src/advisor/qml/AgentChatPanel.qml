import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The advisor's chat: a 420 wide opaque column that slides in from the trailing edge over a
// light dimming layer. Everything it shows comes from the controller; everything it does is
// a call on it. Its content is built anew each time it opens, with the keyboard focus in
// the composer; while open it holds the keyboard (Tab and Shift+Tab go round its own
// controls, never to the screen behind it); Escape closes it and gives the focus back to
// where it was.
Item {
    id: panel
    objectName: "agentChatPanel"
    required property AgentController controller

    readonly property bool open: controller.isPresented
    readonly property bool holdsKeyboard: open
    property bool closing: false
    property Item focusBefore: null

    function close() { panel.controller.isPresented = false }

    onOpenChanged: {
        if (open) {
            focusBefore = Window.activeFocusItem
        } else {
            closing = true
            closeDelay.restart()
            if (focusBefore)
                focusBefore.forceActiveFocus()
            focusBefore = null
        }
    }
    Timer { id: closeDelay; interval: 320; onTriggered: panel.closing = false }

    // Every reply's end is said once, open or not (the assistant screen asks through the same
    // controller): the answer, or the error and what to do; and what the panel says as it
    // opens.
    Connections {
        target: panel.controller
        function onReplyFinished(spoken) { Announcer.say(spoken) }
        // The install notice, as the panel opens without the AI tool.
        function onPanelNotice(spoken) { Announcer.say(spoken) }
    }

    visible: open || closing

    Shortcut {
        // Qt 6.4 declares StandardKey as a value type, a name its qmllint cannot resolve (later
        // versions declare it as a namespace).
        sequences: [StandardKey.Cancel] // qmllint disable unqualified
        enabled: panel.open
        onActivated: panel.close()
    }

    // A single click anywhere outside the column closes the panel.
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: panel.open ? 0.18 : 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        MouseArea {
            anchors.fill: parent
            enabled: panel.open
            onClicked: panel.close()
            // The pointer's way out; the panel's own close button is the keyboard's and the
            // screen reader's.
            Accessible.role: Accessible.Button
            Accessible.name: panel.controller.texts.close
            Accessible.ignored: true
        }
    }

    Loader {
        id: loader
        width: 420
        height: parent.height
        active: panel.open || panel.closing
        x: panel.open && status === Loader.Ready ? panel.width - width : panel.width
        // A well-damped slide of about a third of a second.
        Behavior on x { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        sourceComponent: columnComponent
    }

    Component {
        id: columnComponent

        // A pane: opaque, and clicks inside it never reach the dimming layer.
        Pane {
            objectName: "agentChatColumn"
            padding: 0
            background: Rectangle {
                color: Kit.color("windowBackground")
                Separator { vertical: true; height: parent.height }
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 1
                spacing: 0

                // Header
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.rightMargin: 14
                    Layout.topMargin: 10
                    Layout.bottomMargin: 10
                    spacing: 10
                    SymbolIcon { symbol: "sparkles"; size: 14; color: Kit.color("accent") }
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        UiText {
                            text: panel.controller.texts.title
                            weight: Font.DemiBold
                            headingLevel: 2
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        UiText {
                            objectName: "agentChatSubtitle"
                            Layout.fillWidth: true
                            text: panel.controller.headerSubtitle
                            textStyle: TextStyle.Caption
                            tone: "secondary"
                            maximumLineCount: panel.controller.hasContext ? 1 : 100
                            wrapMode: panel.controller.hasContext ? Text.NoWrap : Text.Wrap
                            elide: Text.ElideRight
                        }
                    }
                    IconButton {
                        objectName: "agentChatClear"
                        symbol: "arrow.counterclockwise"
                        tip: panel.controller.texts.clear
                        onClicked: panel.controller.clear()
                    }
                    IconButton {
                        objectName: "agentChatClose"
                        symbol: "xmark"
                        tip: panel.controller.texts.close
                        onClicked: panel.close()
                    }
                }
                Separator {}

                // The conversation, or the starter questions while it is empty.
                ListView {
                    id: list
                    objectName: "agentChatMessages"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 10
                    topMargin: 14
                    bottomMargin: 14
                    leftMargin: 14
                    rightMargin: 14
                    model: panel.controller.messages
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    header: Loader {
                        width: list.width - 28
                        active: panel.controller.messages.count === 0
                        height: active ? implicitHeight : 0
                        sourceComponent: Component { StarterQuestions { controller: panel.controller } }
                    }

                    delegate: MessageRow {
                        width: list.width - 28
                    }

                    footer: Item {
                        width: list.width - 28
                        height: panel.controller.awaitingFirstChunk ? 30 : 0
                        Spinner {
                            visible: panel.controller.awaitingFirstChunk
                            size: 18
                            anchors.bottom: parent.bottom
                        }
                    }

                    // Follows the newest text: every new message and every streamed chunk.
                    NumberAnimation { id: follow; target: list; property: "contentY"; duration: 150; easing.type: Easing.OutCubic }
                    function followNewest() {
                        if (list.count === 0)
                            return
                        list.forceLayout()
                        var end = Math.max(list.originY - list.topMargin,
                                           list.originY + list.contentHeight + list.bottomMargin - list.height)
                        follow.stop()
                        follow.from = list.contentY
                        follow.to = end
                        follow.start()
                    }
                    // Once per turn of the event loop, after every chunk that came in it.
                    Timer { id: followSoon; interval: 0; onTriggered: list.followNewest() }
                    Connections {
                        target: panel.controller.messages
                        function onLastTextChanged() { followSoon.start() }
                    }
                }

                Banner {
                    objectName: "agentChatError"
                    Layout.fillWidth: true
                    Layout.margins: 10
                    tone: Banner.Warning
                    title: panel.controller.hasError ? panel.controller.lastError : ""
                    actionText: panel.controller.texts.dismiss
                    onActionTriggered: panel.controller.dismissError()
                }
                Separator {}

                ChatComposer {
                    Layout.fillWidth: true
                    controller: panel.controller
                }
            }
        }
    }
}
