import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The AI Assistant module: a header, four suggestion cards that each ask a ready-made
// question, and a composer. Every question opens the chat panel, where the answer streams.
Item {
    id: screen
    property var root

    AIAssistantModel { id: assistant; agent: screen.root ? screen.root.agent : null }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            id: content
            width: scroll.availableWidth - 64
            x: 32
            spacing: 24

            Item { implicitHeight: 4 }   // with the column's spacing: 28 above the header

            // Header
            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                RowLayout {
                    spacing: 10
                    SymbolIcon { symbol: "sparkles"; size: 22; color: Kit.color("mint") }
                    UiText { text: "AI ASSISTANT"; size: 11; weight: Font.DemiBold; tone: "secondary"; font.letterSpacing: 1.4 }
                }
                UiText { text: assistant.headline; size: 32; weight: Font.Bold }
                UiText {
                    Layout.fillWidth: true
                    text: assistant.subheadline
                    size: 14
                    tone: "secondary"
                    wrapMode: Text.Wrap
                }
            }

            // Smart Suggestions
            ColumnLayout {
                spacing: 12
                Layout.fillWidth: true
                UiText { text: "Smart Suggestions"; size: 16; weight: Font.DemiBold }

                Item {
                    id: gridArea
                    Layout.fillWidth: true
                    implicitHeight: grid.implicitHeight
                    readonly property int columns: Kit.gridColumns(width, 260, 360, 12)
                    readonly property real columnWidth: Kit.gridColumnWidth(width, 260, 360, 12)

                    Grid {
                        id: grid
                        columns: gridArea.columns
                        columnSpacing: 12
                        rowSpacing: 12
                        anchors.horizontalCenter: parent.horizontalCenter

                        Repeater {
                            model: assistant.cards
                            delegate: SuggestionCard {
                                required property var modelData
                                required property int index
                                width: gridArea.columnWidth
                                title: modelData.title
                                subtitle: modelData.subtitle
                                symbol: modelData.symbol
                                accent: Kit.color(modelData.accent)
                                onClicked: assistant.askCard(index)
                            }
                        }
                    }
                }
            }

            // Chat
            ColumnLayout {
                spacing: 10
                Layout.fillWidth: true
                UiText { text: "Chat"; size: 16; weight: Font.DemiBold }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        radius: 12
                        color: Kit.color("primary", 0.05)
                        border.width: 0.5
                        border.color: Kit.color("primary", 0.08)
                        implicitHeight: Math.min(prompt.implicitHeight, prompt.lineHeight * 5 + 24)

                        ScrollView {
                            anchors.fill: parent
                            TextArea {
                                id: prompt
                                readonly property real lineHeight: metrics.lineSpacing
                                placeholderText: "Ask Ormelin anything\u2026"
                                wrapMode: TextEdit.Wrap
                                padding: 12
                                font.family: Kit.uiFont
                                font.pixelSize: 13
                                color: Kit.color("primary")
                                background: null
                                text: assistant.prompt
                                onTextChanged: if (text !== assistant.prompt) assistant.prompt = text
                                FontMetrics { id: metrics; font: prompt.font }
                            }
                        }
                    }

                    AbstractButton {
                        Layout.alignment: Qt.AlignBottom
                        implicitWidth: 38
                        implicitHeight: 38
                        enabled: assistant.canSend
                        opacity: enabled ? 1 : 0.45
                        background: Rectangle {
                            radius: width / 2
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Kit.color("mint") }
                                GradientStop { position: 1; color: Kit.color("teal") }
                            }
                        }
                        contentItem: SymbolIcon { symbol: "arrow.up"; size: 16; color: "white"; font.bold: true }
                        onClicked: assistant.submit()
                    }
                }

                UiText { text: "Powered by Claude \u00b7 Your prompts never train any model"; size: 11; tone: "tertiary" }
            }

            Item { implicitHeight: 24 }
        }
    }
}
