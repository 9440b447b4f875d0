import QtQuick
import QtQuick.Layouts
import Ormelin

// One tool: its tinted icon, title and capsule button, a short description, and the status
// line of its last run.
Item {
    id: card
    objectName: "toolCard:" + card.tool
    required property string tool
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
    required property string buttonBackground
    required property real buttonBackgroundOpacity
    required property string buttonForeground
    signal run(string tool)

    implicitHeight: row.implicitHeight + 32

    OverviewCardSurface { anchors.fill: parent; radius: 14 }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            Layout.alignment: Qt.AlignTop
            CardBackground {
                anchors.fill: parent
                anchors.margins: -outset
                radius: 12
                startColor: Kit.color(card.tint)
                endColor: Kit.color(card.tint, 0.7)
                shadowColor: Kit.color(card.tint, 0.35)
                shadowBlur: 6
                shadowOffsetY: 3
            }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: card.symbol
                size: 20
                color: "white"
            }
        }

        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop

            RowLayout {
                Layout.fillWidth: true
                UiText {
                    text: card.title
                    size: 15
                    weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                }
                // Level with the title's first line, also when the title wraps.
                OverviewCapsuleButton {
                    Layout.alignment: Qt.AlignTop
                    objectName: "toolRun:" + card.tool
                    title: card.buttonLabel
                    busy: card.buttonSpinner
                    enabled: card.buttonEnabled
                    fontSize: 12
                    sidePadding: 12
                    buttonHeight: 24
                    fill: Kit.color(card.buttonBackground, card.buttonBackgroundOpacity)
                    textColor: Kit.color(card.buttonForeground)
                    onClicked: card.run(card.tool)
                }
            }
            UiText {
                text: card.subtitle
                size: 12
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                objectName: "toolStatus:" + card.tool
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
                TextEdit {
                    objectName: "toolStatusText:" + card.tool
                    visible: card.statusShown
                    text: card.statusText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: Kit.uiFont
                    font.pixelSize: 11
                    color: Kit.color("secondary")
                    selectionColor: Kit.color("accent", 0.35)
                    selectedTextColor: Kit.color("primary")
                    Layout.fillWidth: true
                }
            }
        }
    }
}
