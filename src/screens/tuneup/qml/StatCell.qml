import QtQuick
import QtQuick.Layouts
import Ormelin

// One cell of the statistics strip: label and figure, the sparkline of recent readings and
// the detail line.
Card {
    id: cellCard
    objectName: "tuneUpStatCell:" + cell.label
    required property var cell

    radius: 12
    outlined: true
    padding: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: cell.label + " " + cell.value + ", " + cell.detail

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            UiText {
                text: cellCard.cell.label
                textStyle: TextStyle.Eyebrow
                tone: "secondary"
                Layout.alignment: Qt.AlignBaseline
                Accessible.ignored: true
            }
            Item { Layout.fillWidth: true }
            UiText {
                objectName: "tuneUpStatValue:" + cellCard.cell.label
                text: cellCard.cell.value
                textStyle: TextStyle.Title3
                weight: Font.Bold
                color: cellCard.cell.tint
                Layout.alignment: Qt.AlignBaseline
                Accessible.ignored: true
            }
        }
        LineChart {
            objectName: "tuneUpSparkline"
            points: cellCard.cell.points
            lineColor: cellCard.cell.tint
            fill: true
            Layout.fillWidth: true
            Layout.preferredHeight: 32
        }
        UiText {
            text: cellCard.cell.detail
            textStyle: TextStyle.Caption
            tone: "secondary"
            Accessible.ignored: true
        }
    }
}
