import QtQuick
import QtQuick.Layouts
import Ormelin

// The memory hero card: the ring filled with the share of memory in use, the used and total
// amounts, wired and compressed memory, the pressure badge, swap and "Free Up RAM".
TuneUpCard {
    id: card
    objectName: "tuneUpHeroCard"
    property var viewModel

    radius: 16
    implicitHeight: row.implicitHeight + 44

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.topMargin: 22
        anchors.bottomMargin: 22
        spacing: 28

        Item {
            objectName: "tuneUpMemoryRing"
            Layout.preferredWidth: 168
            Layout.preferredHeight: 168

            TuneUpMemoryRing {
                anchors.fill: parent
                lineWidth: 14
                fill: card.viewModel.ringFill
                startColor: card.viewModel.ringStartColor
                endColor: card.viewModel.ringEndColor
                trackColor: Kit.color("secondary", 0.12)
                Behavior on fill { NumberAnimation { duration: 600; easing.type: Easing.OutCubic } }
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                UiText {
                    objectName: "tuneUpMemoryPercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.viewModel.percentText
                    size: 38
                    weight: Font.Bold
                }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "used"
                    size: 11
                    weight: Font.Medium
                    tone: "secondary"
                }
            }
        }

        ColumnLayout {
            spacing: 10
            Layout.alignment: Qt.AlignVCenter
            UiText { text: "MEMORY"; size: 11; weight: Font.DemiBold; tone: "secondary"; font.letterSpacing: 1.4 }
            UiText { text: card.viewModel.usedOfTotalText; size: 22; weight: Font.Bold }
            UiText { text: card.viewModel.wiredCompressedText; size: 13; tone: "secondary" }
            RowLayout {
                spacing: 8
                Layout.topMargin: 2
                PressureBadge { text: card.viewModel.badgeText; tint: card.viewModel.badgeColor }
                UiText { text: card.viewModel.swapText; size: 11; weight: Font.Medium; tone: "tertiary" }
            }
            TuneUpButton {
                objectName: "tuneUpFreeUpRam"
                title: "Free Up RAM"
                symbol: "wand.and.sparkles"
                fontSize: 13
                sidePadding: 14
                buttonHeight: 30
                Layout.topMargin: 4
                onClicked: card.viewModel.freeUpRAM()
            }
        }

        Item { Layout.fillWidth: true }
    }
}
