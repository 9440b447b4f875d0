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
        coordinator: area.vm.coordinator
        nodeId: area.vm.focusedId
        depth: 5
        ringGap: 2
        centreHoleFraction: 0.18
        onTapped: (id) => area.vm.tapped(id)
        onDrilled: (id) => area.vm.doubleTapped(id)
        onHovered: (id) => area.vm.chartHovered(id)
        Accessible.role: Accessible.Chart
        Accessible.name: area.vm.texts.chartName
        Accessible.description: area.vm.centreName + ", " + area.vm.centreSizeText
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
            text: area.vm.centreSizeText
            size: Math.max(0.22 * chart.outerRadius, 18)
            weight: Font.DemiBold
            color: "white"
        }
        UiText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 3 * chart.holeRadius)
            text: area.vm.centreName
            size: Math.max(0.1 * chart.outerRadius, 10)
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
