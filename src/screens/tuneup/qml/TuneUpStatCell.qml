import QtQuick
import QtQuick.Layouts
import Ormelin

// One cell of the statistics strip: label and figure, the sparkline of recent readings and
// the detail line.
TuneUpCard {
    id: cellCard
    objectName: "tuneUpStatCell:" + label
    property var cell: null
    readonly property string label: cell ? cell.label : ""
    readonly property color tint: cell ? cell.tint : Kit.color("secondary")

    radius: 12
    implicitHeight: content.implicitHeight + 28

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            UiText {
                text: cellCard.label
                size: 11
                weight: Font.DemiBold
                tone: "secondary"
                font.letterSpacing: 1.2
                Layout.alignment: Qt.AlignBaseline
            }
            Item { Layout.fillWidth: true }
            UiText {
                objectName: "tuneUpStatValue:" + cellCard.label
                text: cellCard.cell ? cellCard.cell.value : ""
                size: 18
                weight: Font.Bold
                color: cellCard.tint
                Layout.alignment: Qt.AlignBaseline
            }
        }
        LineChart {
            objectName: "tuneUpSparkline"
            points: cellCard.cell ? cellCard.cell.points : []
            lineColor: cellCard.tint
            fill: true
            Layout.fillWidth: true
            Layout.preferredHeight: 32
        }
        UiText {
            text: cellCard.cell ? cellCard.cell.detail : ""
            size: 11
            tone: "secondary"
        }
    }
}
