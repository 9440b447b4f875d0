import QtQuick
import QtQuick.Layouts
import Ormelin

// "Take a look inside": what an inspection finds and the "Inspect" button; while an
// inspection runs, its stage and progress; after one failed, what went wrong.
Card {
    id: card
    objectName: "tuneUpInspectCard"
    required property PerformanceOverviewViewModel vm
    // Where the keyboard goes once the inspection is in and the card goes: its result.
    property var focusAfter: null

    radius: 14
    outlined: true
    padding: 20

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            SymbolIcon { symbol: "speedometer"; size: 36; color: Kit.color("accent"); font.weight: Font.Light }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                UiText {
                    text: card.vm.texts.inspectTitle
                    textStyle: TextStyle.Title2
                    weight: Font.Bold
                    Accessible.role: Accessible.Heading
                }
                UiText {
                    text: card.vm.texts.inspectMessage
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        UiButton {
            objectName: "tuneUpInspect"
            kind: UiButton.Primary
            size: UiButton.Large
            text: card.vm.texts.inspectButton
            symbol: "magnifyingglass"
            busy: card.vm.isInspecting
            focusAfter: card.focusAfter
            onClicked: card.vm.inspect()
        }

        ColumnLayout {
            objectName: "tuneUpInspectProgress"
            visible: card.vm.isInspecting
            spacing: 6
            Layout.fillWidth: true
            UiText { text: card.vm.progressStage; textStyle: TextStyle.Footnote; tone: "secondary" }
            ProportionBar { fraction: card.vm.progressFraction; progress: true; Layout.fillWidth: true }
        }

        Banner {
            objectName: "tuneUpInspectError"
            visible: card.vm.showsFailure
            tone: Banner.Error
            title: card.vm.failureText
            Layout.fillWidth: true
        }
    }
}
