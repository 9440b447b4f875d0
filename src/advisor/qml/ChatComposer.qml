import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The composer of the chat panel: the install notice while the AI tool is missing, the
// growing text field bound to the controller's input, and the send button. The field takes
// the keyboard focus when the composer is made (the panel has just opened).
ColumnLayout {
    id: composer
    required property AgentController controller
    spacing: 8

    Component.onCompleted: field.focusField()

    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 12
        visible: composer.controller.toolMissing
        UiText { text: composer.controller.texts.installBefore; textStyle: TextStyle.Caption; tone: "secondary" }
        UiText { text: composer.controller.texts.installTool; textStyle: TextStyle.Caption; tone: "secondary"; monospace: true }
        UiText { text: composer.controller.texts.installAfter; textStyle: TextStyle.Caption; tone: "secondary" }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        spacing: 8

        ComposerField {
            id: field
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            fieldName: "agentChatComposer"
            radius: 10
            color: Kit.color("secondary", 0.1)
            horizontalPadding: 10
            verticalPadding: 8
            submitsOnReturn: true
            placeholderText: composer.controller.texts.placeholder
            Component.onCompleted: text = composer.controller.input
            onTextChanged: {
                if (text !== composer.controller.input)
                    composer.controller.input = text
            }
            onSubmitted: composer.controller.send()
            Connections {
                target: composer.controller
                function onInputChanged() {
                    if (field.text !== composer.controller.input)
                        field.text = composer.controller.input
                }
            }
        }

        IconButton {
            id: sendButton
            objectName: "agentChatSend"
            Layout.alignment: Qt.AlignBottom
            size: UiButton.Large
            symbol: composer.controller.isThinking ? "ellipsis" : "arrow.up.circle.fill"
            symbolSize: 22
            tint: composer.controller.composerHasText ? Kit.color("accent") : Kit.color("secondary")
            text: composer.controller.texts.send
            enabled: composer.controller.composerHasText && !composer.controller.isThinking
            onClicked: composer.controller.send()
        }
        Shortcut {
            sequence: "Ctrl+Return"
            enabled: sendButton.enabled
            onActivated: composer.controller.send()
        }
    }
}
