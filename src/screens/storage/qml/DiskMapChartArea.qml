import QtQuick
import QtQuick.Layouts
import Ormelin

// The ring chart of the focused folder, its centre label and, while the pointer names an
// entry, the hover card at the bottom.
Item {
    id: area
    required property DiskMapViewModel vm

    BubbleChartView {
        id: chart
        objectName: "diskMapChart"
        anchors.fill: parent
        anchors.margins: 40
        coordinator: area.vm.diskMap
        nodeId: area.vm.focusedId
        depth: 5
        ringGap: 2
        centreHoleFraction: 0.18
        centreText: area.vm.centreSizeText
        centreName: area.vm.centreName
        onTapped: (id) => area.vm.tapped(id)
        onDrilled: (id) => area.vm.doubleTapped(id)
        onHovered: (id) => area.vm.chartHovered(id)
        Accessible.role: Accessible.Chart
        Accessible.name: area.vm.texts.chartName
        Accessible.description: area.vm.centreName + ", " + area.vm.centreSizeText
    }

    // The centre: the folder's size and name, in the hole, at the sizes the chart fitted.
    Column {
        objectName: "diskMapCentreLabel"
        anchors.centerIn: chart
        visible: chart.canDraw && chart.centreTextPixels > 0
        spacing: 2
        enabled: false
        UiText {
            objectName: "diskMapCentreSize"
            anchors.horizontalCenter: parent.horizontalCenter
            text: chart.centreText
            size: Math.max(chart.centreTextPixels, 1)
            weight: Font.DemiBold
            color: "white"
        }
        UiText {
            objectName: "diskMapCentreName"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: chart.centreNamePixels > 0
            width: Math.min(implicitWidth, chart.centreNameWidth)
            text: chart.centreNameShown
            textFormat: Text.PlainText
            size: Math.max(chart.centreNamePixels, 1)
            color: Qt.rgba(1, 1, 1, 0.6)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    DiskMapHoverCard {
        visible: area.vm.hoverVisible
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        name: area.vm.hoverName
        sizeText: area.vm.hoverSizeText
        itemsText: area.vm.hoverItemsText
    }
}
