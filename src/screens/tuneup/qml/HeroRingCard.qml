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
            // A live gauge: read as the share in use when a screen reader comes to it, never
            // announced at each refresh (it is no progress bar).
            // Where the keyboard lands after "Inspect" (no Tab stop of its own).
            Accessible.focusable: true
            Accessible.role: Accessible.StaticText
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
            FocusRing { controlRadius: parent.width / 2 }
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
