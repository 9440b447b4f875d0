import QtQuick
import QtQuick.Layouts
import Ormelin

// The memory hero card: the ring filled with the share of memory in use, the used and total
// amounts, wired and compressed memory, the pressure badge, swap and "Free Up RAM".
Card {
    id: card
    objectName: "tuneUpHeroCard"
    required property PerformanceOverviewViewModel vm

    radius: 16
    outlined: true
    topPadding: 22
    bottomPadding: 22
    leftPadding: 28
    rightPadding: 28

    RowLayout {
        anchors.fill: parent
        spacing: 28

        Item {
            objectName: "tuneUpMemoryRing"
            Layout.preferredWidth: 168
            Layout.preferredHeight: 168
            // The share in use, in the whole percent the ring shows, as read out.
            readonly property int value: card.vm.percent
            readonly property int from: 0
            readonly property int to: 100
            Accessible.role: Accessible.ProgressBar
            Accessible.name: card.vm.texts.memoryEyebrow + " " + card.vm.percentText + " " + card.vm.texts.used

            RingGauge {
                anchors.fill: parent
                lineWidth: 14
                fraction: card.vm.ringFill
                angularGradient: true
                startColor: card.vm.ringStartColor
                endColor: card.vm.ringEndColor
                trackColor: Kit.color("secondary", 0.12)
                Behavior on fraction { NumberAnimation { duration: 600; easing.type: Easing.OutCubic } }
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                UiText {
                    objectName: "tuneUpMemoryPercent"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.vm.percentText
                    textStyle: TextStyle.Display
                    Accessible.ignored: true
                }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.vm.texts.used
                    textStyle: TextStyle.Caption
                    weight: Font.Medium
                    tone: "secondary"
                    Accessible.ignored: true
                }
            }
        }

        ColumnLayout {
            spacing: 10
            Layout.alignment: Qt.AlignVCenter
            UiText { text: card.vm.texts.memoryEyebrow; textStyle: TextStyle.Eyebrow; tone: "secondary" }
            UiText { text: card.vm.usedOfTotalText; textStyle: TextStyle.Title }
            UiText { text: card.vm.wiredCompressedText; tone: "secondary" }
            RowLayout {
                spacing: 8
                Layout.topMargin: 2
                PressureBadge { text: card.vm.badgeText; tint: card.vm.badgeColor }
                UiText { text: card.vm.swapText; textStyle: TextStyle.Caption; weight: Font.Medium; tone: "tertiary" }
            }
            UiButton {
                objectName: "tuneUpFreeUpRam"
                kind: UiButton.Primary
                text: card.vm.texts.freeUpRam
                symbol: "wand.and.sparkles"
                Layout.topMargin: 4
                onClicked: card.vm.freeUpRAM()
            }
        }

        Item { Layout.fillWidth: true }
    }
}
