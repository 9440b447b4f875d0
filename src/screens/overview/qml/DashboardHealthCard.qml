import QtQuick
import QtQuick.Layouts
import Ormelin

// The Dashboard's health card: the score in its ring, the verdict and advice for it, and the
// line of recent scores, on the score's gradient.
Item {
    id: card
    objectName: "dashboardHealthCard"
    required property var model

    implicitHeight: 220

    CardBackground {
        anchors.fill: parent
        anchors.margins: -outset
        radius: 20
        startColor: card.model.gradientFirst
        endColor: card.model.gradientSecond
        shadowColor: Kit.color(card.model.scoreColor, 0.25)
        shadowBlur: 18
        shadowOffsetY: 8
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 28

        Item {
            Layout.preferredWidth: 140
            Layout.preferredHeight: 140
            RingGauge {
                objectName: "dashboardHealthRing"
                anchors.fill: parent
                lineWidth: 12
                fraction: card.model.ringFraction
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
                    text: card.model.score
                    size: 44
                    weight: Font.Bold
                    color: "white"
                }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "HEALTH"
                    size: 9
                    weight: Font.DemiBold
                    font.letterSpacing: 1.5
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
            }
        }

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            UiText {
                text: "MAC HEALTH"
                size: 10
                weight: Font.DemiBold
                font.letterSpacing: 1.4
                color: Qt.rgba(1, 1, 1, 0.85)
            }
            UiText {
                objectName: "dashboardVerdict"
                text: card.model.verdict
                size: 26
                weight: Font.Bold
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            UiText {
                objectName: "dashboardAdvice"
                text: card.model.advice
                size: 13
                color: Qt.rgba(1, 1, 1, 0.88)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            LineChart {
                objectName: "dashboardHistory"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                Layout.topMargin: 4
                points: card.model.historyPoints
                lineColor: Qt.rgba(1, 1, 1, 0.85)
                lineWidth: 2
            }
        }
    }
}
