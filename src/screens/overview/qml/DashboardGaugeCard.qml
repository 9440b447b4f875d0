import QtQuick
import QtQuick.Layouts
import Ormelin

// One live gauge: its title, the ring with the value and caption in the middle, and the
// detail line, on the card surface.
Item {
    id: card
    objectName: "gauge:" + card.gauge.title
    required property var gauge

    implicitHeight: column.implicitHeight + 32

    OverviewCardSurface { anchors.fill: parent; radius: 16 }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        UiText { text: card.gauge.title; size: 13; weight: Font.DemiBold; Layout.fillWidth: true }

        Item {
            Layout.preferredWidth: 110
            Layout.preferredHeight: 110
            Layout.alignment: Qt.AlignHCenter
            RingGauge {
                anchors.fill: parent
                lineWidth: 10
                fraction: card.gauge.fraction
                trackColor: Kit.color(card.gauge.tint, 0.15)
                startColor: Kit.color(card.gauge.tint)
                endColor: Kit.color(card.gauge.tint, 0.7)
            }
            Column {
                anchors.centerIn: parent
                spacing: 0
                UiText {
                    objectName: "gaugeValue:" + card.gauge.title
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.gauge.valueText
                    size: 22
                    weight: Font.Bold
                }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.gauge.caption.toUpperCase()
                    size: 9
                    weight: Font.DemiBold
                    font.letterSpacing: 0.5
                    tone: "secondary"
                }
            }
        }

        UiText {
            objectName: "gaugeDetail:" + card.gauge.title
            text: card.gauge.detail
            size: 11
            tone: "secondary"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
}
