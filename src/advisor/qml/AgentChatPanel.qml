import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The advisor's chat: a 420 wide column that slides in from the trailing edge over a light
// dimming layer. Everything it shows comes from the controller; everything it does is a
// call on it. Its content is built anew each time it opens.
Item {
    id: panel
    property var controller: agent

    readonly property bool open: controller.isPresented
    property bool closing: false

    onOpenChanged: {
        if (!open) {
            closing = true
            closeDelay.restart()
        }
    }
    Timer { id: closeDelay; interval: 320; onTriggered: panel.closing = false }

    visible: open || closing

    // A single click anywhere outside the column closes the panel.
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: panel.open ? 0.18 : 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        MouseArea {
            anchors.fill: parent
            enabled: panel.open
            onClicked: panel.controller.isPresented = false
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

        Rectangle {
            color: Kit.color("windowBackground", 0.97)

            // The separator line along the leading edge.
            Rectangle { width: 1; height: parent.height; color: Kit.color("separator") }
            // Clicks inside the column never reach the dimming layer.
            MouseArea { anchors.fill: parent }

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
                        UiText { text: "Ormelin Advisor"; size: 13; weight: Font.DemiBold }
                        UiText {
                            Layout.fillWidth: true
                            text: panel.controller.headerSubtitle
                            size: 11
                            tone: "secondary"
                            maximumLineCount: panel.controller.hasContext ? 1 : 100
                            wrapMode: panel.controller.hasContext ? Text.NoWrap : Text.Wrap
                            elide: Text.ElideRight
                        }
                    }
                    IconButton { symbol: "arrow.counterclockwise"; tip: "Clear chat"; onClicked: panel.controller.clear() }
                    IconButton { symbol: "xmark"; tip: "Close"; onClicked: panel.controller.isPresented = false }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.color("separator") }

                // The conversation, or the starter questions while it is empty.
                ListView {
                    id: list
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
                        BusyIndicator {
                            visible: panel.controller.awaitingFirstChunk
                            running: visible
                            width: 22
                            height: 22
                            x: 0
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
                    Connections {
                        target: panel.controller.messages
                        function onLastTextChanged() { Qt.callLater(list.followNewest) }
                    }
                }

                // Error banner
                Rectangle {
                    Layout.fillWidth: true
                    visible: panel.controller.hasError
                    implicitHeight: visible ? errorRow.implicitHeight + 20 : 0
                    color: Kit.color("orange", 0.08)
                    RowLayout {
                        id: errorRow
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        SymbolIcon { symbol: "exclamationmark.triangle.fill"; size: 12; color: Kit.color("orange"); Layout.alignment: Qt.AlignTop }
                        UiText {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            text: panel.controller.lastError
                            size: 12
                            wrapMode: Text.Wrap
                        }
                        AbstractButton {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: dismissLabel.implicitWidth + 8
                            implicitHeight: dismissLabel.implicitHeight + 4
                            contentItem: UiText { id: dismissLabel; text: "Dismiss"; size: 11; tone: "accent"; horizontalAlignment: Text.AlignHCenter }
                            onClicked: panel.controller.dismissError()
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.color("separator") }

                ChatComposer {
                    Layout.fillWidth: true
                    controller: panel.controller
                }
            }
        }
    }
}
