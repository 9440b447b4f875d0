import QtQuick
import QtQuick.Layouts
import Ormelin

// One live gauge: its title, the ring with the value and caption in the middle, and the
// detail line, on the card surface.
Card {
    id: card
    objectName: "gauge:" + card.gauge.title
    required property var gauge

    style: Card.Quiet
    radius: 16
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: gauge.title + ": " + gauge.valueText + " " + gauge.caption + ", " + gauge.detail

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        UiText {
            Layout.fillWidth: true
            text: card.gauge.title
            weight: Font.DemiBold
            Accessible.ignored: true
        }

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
                Accessible.ignored: true
            }
            Column {
                anchors.centerIn: parent
                spacing: 0
                UiText {
                    objectName: "gaugeValue:" + card.gauge.title
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.gauge.valueText
                    textStyle: TextStyle.Title
                    Accessible.ignored: true
                }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.gauge.caption
                    textStyle: TextStyle.Eyebrow
                    tone: "secondary"
                    Accessible.ignored: true
                }
            }
        }

        UiText {
            objectName: "gaugeDetail:" + card.gauge.title
            Layout.fillWidth: true
            text: card.gauge.detail
            textStyle: TextStyle.Caption
            tone: "secondary"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
    }
}
