import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Leftovers tab: support files of applications that are gone, to select and move to
// the Trash with the footer's button.
Item {
    id: tab
    required property var vm

    Rectangle {
        anchors.fill: parent
        anchors.margins: 16
        visible: tab.vm.bodyName === "orphans"
        radius: 10
        color: Kit.color("controlBackground")

        ListView {
            objectName: "appsLeftoversList"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            model: tab.vm.filteredOrphans
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: Item {
                id: entry
                required property string key
                required property string inferredBundleID
                required property string detailText
                required property string sizeText
                required property bool isSelected
                width: ListView.view.width
                implicitHeight: row.implicitHeight
                LeftoverListRow {
                    id: row
                    width: parent.width
                    title: entry.inferredBundleID
                    detail: entry.detailText
                    sizeText: entry.sizeText
                    isSelected: entry.isSelected
                    onToggle: tab.vm.coordinator.toggleOrphan(entry.key)
                }
            }
        }
    }

    AppsEmptyState {
        objectName: "appsLeftoversEmpty"
        anchors.fill: parent
        visible: tab.vm.bodyName === "orphansEmpty"
        symbol: "sparkles"
        symbolColor: Kit.color("accent")
        title: "No orphan leftovers found"
    }
}
