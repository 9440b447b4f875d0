import QtQuick
import QtQuick.Layouts
import Ormelin

// The ring chart of the focused folder, its centre label and, while the pointer names an
// entry, the hover card at the bottom.
Item {
    id: area
    property var viewModel

    BubbleChartView {
        id: chart
        objectName: "diskMapChart"
        anchors.fill: parent
        anchors.margins: 40
        coordinator: area.viewModel.coordinator
        nodeId: area.viewModel.focusedId
        depth: 5
        ringGap: 2
        centreHoleFraction: 0.18
        onTapped: (id) => area.viewModel.tapped(id)
        onDrilled: (id) => area.viewModel.doubleTapped(id)
        onHovered: (id) => area.viewModel.chartHovered(id)
    }

    // The centre: the folder's size and name, in the hole.
    Column {
        anchors.centerIn: chart
        visible: chart.canDraw
        spacing: 2
        enabled: false
        UiText {
            objectName: "diskMapCentreSize"
            anchors.horizontalCenter: parent.horizontalCenter
            text: area.viewModel.centreSizeText
            size: Math.max(0.22 * chart.outerRadius, 18)
            weight: Font.DemiBold
            color: "white"
        }
        UiText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 3 * chart.holeRadius)
            text: area.viewModel.centreName
            textFormat: Text.PlainText
            size: Math.max(0.1 * chart.outerRadius, 10)
            color: Qt.rgba(1, 1, 1, 0.6)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    DiskMapHoverCard {
        visible: area.viewModel.hoverVisible
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        name: area.viewModel.hoverName
        sizeText: area.viewModel.hoverSizeText
        itemsText: area.viewModel.hoverItemsText
    }
}
