import QtQuick
import QtQuick.Layouts
import Ormelin

// One tool: its tinted icon, title and capsule button, a short description, and the status
// line of its last run. The button keeps the width of its widest label, so the title wraps
// alike in every status and the card keeps its height.
Card {
    id: card
    objectName: "toolCard:" + card.name
    required property var tool
    required property string name
    required property string title
    required property string subtitle
    required property string symbol
    required property string tint
    required property bool statusShown
    required property string statusSymbol
    required property string statusColor
    required property string statusText
    required property string buttonLabel
    required property bool buttonSpinner
    required property bool buttonEnabled
    required property string buttonTint
    property string widestButtonLabel
    signal run(var tool)

    style: Card.Quiet
    radius: 14
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        SymbolTile {
            Layout.alignment: Qt.AlignTop
            symbol: card.symbol
            tint: Kit.color(card.tint)
            side: 48
            symbolSize: 20
            filled: true
            shadowed: true
        }

        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop

            RowLayout {
                Layout.fillWidth: true
                UiText {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: card.title
                    textStyle: TextStyle.Headline
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                // Level with the title's first line, also when the title wraps.
                UiButton {
                    objectName: "toolRun:" + card.name
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: Math.max(implicitWidth, widest.implicitWidth)
                    kind: UiButton.Tinted
                    capsule: true
                    size: UiButton.Small
                    tint: Kit.color(card.buttonTint)
                    text: card.buttonLabel
                    busy: card.buttonSpinner
                    // Running, it keeps the keyboard: Space again runs no other tool.
                    available: card.buttonEnabled
                    // "Run Flush DNS cache"; a title that begins with the word alone ("Run
                    // Maintenance", not "Run Run Maintenance").
                    Accessible.name: {
                        const verb = text.length > 0 ? text : card.statusText
                        return card.title.toLowerCase().startsWith(verb.toLowerCase() + " ") ? card.title
                                                                                              : verb + " " + card.title
                    }
                    onClicked: card.run(card.tool)
                }
                // Measures the widest label; never shown.
                UiButton {
                    id: widest
                    visible: false
                    capsule: true
                    size: UiButton.Small
                    text: card.widestButtonLabel
                }
            }
            UiText {
                Layout.fillWidth: true
                text: card.subtitle
                textStyle: TextStyle.Footnote
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                objectName: "toolStatus:" + card.name
                spacing: 5
                Layout.topMargin: 2
                Layout.fillWidth: true
                Layout.minimumHeight: 14
                SymbolIcon {
                    visible: card.statusShown
                    symbol: card.statusSymbol
                    size: 10
                    color: Kit.color(card.statusColor)
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 2
                }
                // The whole outcome, wrapped, and selectable so a failure's reason can be copied.
                SelectableText {
                    objectName: "toolStatusText:" + card.name
                    visible: card.statusShown
                    Layout.fillWidth: true
                    text: card.statusText
                    textStyle: TextStyle.Caption
                    tone: "secondary"
                }
            }
        }
    }
}
