import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The composer of the chat panel: the install notice while the AI tool is missing, the
// growing text field bound to the controller's input, and the send button.
ColumnLayout {
    id: composer
    property var controller: agent
    spacing: 8

    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 12
        visible: composer.controller.toolMissing
        UiText { text: "Install Claude Code ("; size: 11; tone: "secondary" }
        Text { text: "claude"; font.family: "DejaVu Sans Mono"; font.pixelSize: 11; color: Kit.color("secondary") }
        UiText { text: " CLI) to enable this advisor."; size: 11; tone: "secondary" }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        spacing: 8

        Rectangle {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            radius: 10
            color: Kit.color("secondary", 0.1)
            implicitHeight: Math.min(field.implicitHeight, field.lineHeight * 5 + 16)

            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: field
                    readonly property real lineHeight: fontMetrics.lineSpacing
                    placeholderText: "Ask the advisor\u2026"
                    wrapMode: TextEdit.Wrap
                    font.family: Kit.uiFont
                    font.pixelSize: 13
                    color: Kit.color("primary")
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 8
                    bottomPadding: 8
                    background: null
                    Component.onCompleted: text = composer.controller.input
                    onTextChanged: {
                        if (text !== composer.controller.input)
                            composer.controller.input = text
                    }
                    Keys.onPressed: function(event) {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && !(event.modifiers & Qt.ShiftModifier)) {
                            composer.controller.send()
                            event.accepted = true
                        }
                    }
                    FontMetrics { id: fontMetrics; font: field.font }
                }
            }
            Connections {
                target: composer.controller
                function onInputChanged() {
                    if (field.text !== composer.controller.input)
                        field.text = composer.controller.input
                }
            }
        }

        AbstractButton {
            id: sendButton
            Layout.alignment: Qt.AlignBottom
            implicitWidth: 30
            implicitHeight: 30
            enabled: composer.controller.composerHasText && !composer.controller.isThinking
            contentItem: SymbolIcon {
                symbol: composer.controller.isThinking ? "ellipsis" : "arrow.up.circle.fill"
                size: 22
                color: composer.controller.composerHasText ? Kit.color("accent") : Kit.color("secondary")
            }
            onClicked: composer.controller.send()
        }
        Shortcut {
            sequence: "Ctrl+Return"
            enabled: sendButton.enabled
            onActivated: composer.controller.send()
        }
    }
}
