import QtQuick
import QtQuick.Layouts
import Ormelin

// "Take a look inside": what an inspection finds and the "Inspect" button; while an
// inspection runs, its stage and progress; after one failed, what went wrong.
TuneUpCard {
    id: card
    objectName: "tuneUpInspectCard"
    property var viewModel

    radius: 14
    implicitHeight: content.implicitHeight + 40

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            SymbolIcon { symbol: "speedometer"; size: 36; color: Kit.color("accent"); font.weight: Font.Light }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                UiText { text: "Take a look inside"; size: 20; weight: Font.Bold }
                UiText {
                    text: "Find out what's using memory and CPU, and what launches at login."
                    size: 13
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        TuneUpButton {
            objectName: "tuneUpInspect"
            title: "Inspect"
            symbol: "magnifyingglass"
            fontSize: 14
            sidePadding: 18
            buttonHeight: 32
            onClicked: card.viewModel.inspect()
        }

        ColumnLayout {
            objectName: "tuneUpInspectProgress"
            visible: card.viewModel.isInspecting
            spacing: 6
            Layout.fillWidth: true
            UiText { text: card.viewModel.progressStage; size: 12; tone: "secondary" }
            ProportionBar { fraction: card.viewModel.progressFraction; Layout.fillWidth: true }
        }

        RowLayout {
            objectName: "tuneUpInspectError"
            visible: !card.viewModel.isInspecting && card.viewModel.failureMessage.length > 0
            spacing: 6
            Layout.fillWidth: true
            SymbolIcon { symbol: "exclamationmark.triangle.fill"; size: 13; color: Kit.color("red") }
            UiText {
                text: "The inspection failed: " + card.viewModel.failureMessage
                size: 12
                color: Kit.color("red")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
