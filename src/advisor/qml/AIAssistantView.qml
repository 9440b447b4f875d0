import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The AI Assistant module: a header, four suggestion cards that each ask a ready-made
// question, and a composer. Every question opens the chat panel, where the answer streams.
ModuleScreen {
    id: screen
    objectName: "aiAssistantScreen"

    AIAssistantModel { id: assistant; agent: screen.root ? screen.root.agent : null }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            x: 32
            width: scroll.availableWidth - 64
            spacing: 24

            PageHeader {
                Layout.fillWidth: true
                Layout.topMargin: 28
                eyebrow: assistant.texts.eyebrow
                eyebrowSymbol: "sparkles"
                eyebrowSymbolColor: Kit.color("mint")
                title: assistant.texts.title
                subtitle: assistant.texts.subtitle
            }

            ColumnLayout {
                spacing: 12
                Layout.fillWidth: true
                SectionHeader {
                    Layout.fillWidth: true
                    title: assistant.texts.suggestions
                }
                AdaptiveGrid {
                    id: grid
                    objectName: "suggestionGrid"
                    Layout.fillWidth: true
                    minimum: 260
                    maximum: 360
                    spacing: 12
                    centred: true
                    Repeater {
                        model: assistant.cards
                        delegate: SuggestionCard {
                            required property var modelData
                            required property int index
                            objectName: "suggestionCard:" + index
                            width: grid.columnWidth
                            title: modelData.title
                            subtitle: modelData.subtitle
                            symbol: modelData.symbol
                            accent: Kit.color(modelData.accent)
                            onClicked: assistant.askCard(index)
                        }
                    }
                }
            }

            ColumnLayout {
                spacing: 10
                Layout.fillWidth: true
                SectionHeader {
                    Layout.fillWidth: true
                    title: assistant.texts.chat
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    ComposerField {
                        id: prompt
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        fieldName: "assistantComposer"
                        radius: 12
                        color: Kit.color("primary", 0.05)
                        border.width: 0.5
                        border.color: Kit.color("primary", 0.08)
                        placeholderText: assistant.texts.placeholder
                        text: assistant.prompt
                        onTextChanged: if (text !== assistant.prompt) assistant.prompt = text
                    }

                    IconButton {
                        objectName: "assistantSend"
                        Layout.alignment: Qt.AlignBottom
                        size: UiButton.Large
                        symbol: "arrow.up.circle.fill"
                        symbolSize: 26
                        tint: assistant.canSend ? Kit.color("mint") : Kit.color("secondary")
                        text: assistant.texts.send
                        enabled: assistant.canSend
                        onClicked: assistant.submit()
                    }
                }

                UiText {
                    text: assistant.texts.footer
                    textStyle: TextStyle.Caption2
                    tone: "tertiary"
                }
            }

            Item { Layout.preferredHeight: 0 }   // with the spacing: at least 24 below
        }
    }
}
