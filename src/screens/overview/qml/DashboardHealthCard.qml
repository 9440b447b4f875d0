import QtQuick
import QtQuick.Layouts
import Ormelin

// The Dashboard's health card: the score in its ring, the verdict and advice for it, and the
// line of recent scores, on the score's gradient.
//
// The page has nothing to press, so the card is its Tab stop: the keyboard and a screen
// reader reach the page through it, and hear the score, verdict and advice at once. While
// it has the keyboard, what it is called holds still: a refresh that moves the score is read
// when the card is reached again, not announced every 5 seconds.
Card {
    id: card
    objectName: "dashboardHealthCard"
    required property DashboardViewModel vm

    style: Card.Gradient
    radius: 20
    startColor: vm.gradientFirst
    endColor: vm.gradientSecond
    shadowColor: Kit.color(vm.scoreColor, 0.25)
    shadowBlur: 18
    shadowOffsetY: 8
    implicitHeight: 220

    // The Tab stop: the whole card, read as its summary.
    Item {
        id: summary
        objectName: "dashboardHealthSummary"
        anchors.fill: parent
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: heard
        property string heard
        Binding on heard {
            when: !summary.activeFocus
            value: card.vm.healthSummary
            restoreMode: Binding.RestoreNone
        }
        FocusRing { control: summary; controlRadius: card.radius; overColor: true }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 28

        Item {
            Layout.preferredWidth: 140
            Layout.preferredHeight: 140
            Accessible.role: Accessible.StaticText
            Accessible.name: card.vm.texts.scoreCaption + " " + card.vm.score
            RingGauge {
                objectName: "dashboardHealthRing"
                anchors.fill: parent
                lineWidth: 12
                fraction: card.vm.ringFraction
                trackColor: Qt.rgba(1, 1, 1, 0.22)
                startColor: "white"
                endColor: "white"
            }
            Column {
                anchors.centerIn: parent
                spacing: 0
                UiText {
                    objectName: "dashboardScore"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.vm.score
                    textStyle: TextStyle.Display
                    color: "white"
                    Accessible.ignored: true
                }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.vm.texts.scoreCaption
                    textStyle: TextStyle.Eyebrow
                    color: Qt.rgba(1, 1, 1, 0.85)
                    Accessible.ignored: true
                }
            }
        }

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            UiText {
                text: card.vm.texts.healthEyebrow
                textStyle: TextStyle.Eyebrow
                color: Qt.rgba(1, 1, 1, 0.85)
            }
            UiText {
                objectName: "dashboardVerdict"
                Layout.fillWidth: true
                text: card.vm.verdict
                textStyle: TextStyle.Figure
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                headingLevel: 2
                Accessible.role: Accessible.Heading
            }
            UiText {
                objectName: "dashboardAdvice"
                Layout.fillWidth: true
                text: card.vm.advice
                color: Qt.rgba(1, 1, 1, 0.88)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            LineChart {
                objectName: "dashboardHistory"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                Layout.topMargin: 4
                points: card.vm.historyPoints
                lineColor: Qt.rgba(1, 1, 1, 0.85)
                lineWidth: 2
                Accessible.ignored: true
            }
        }
    }
}
