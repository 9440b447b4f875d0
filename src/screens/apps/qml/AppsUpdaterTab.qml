import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Updater tab: where each application with an update channel gets its updates. Nothing
// is checked or downloaded here.
Item {
    id: tab
    required property ApplicationsListViewModel vm

    ScrollView {
        id: scroll
        objectName: "appsUpdaterList"
        anchors.fill: parent
        visible: tab.vm.body === ApplicationsListViewModel.Updates
        contentWidth: availableWidth
        Column {
            x: 24
            y: 16
            width: scroll.availableWidth - 48
            spacing: 12
            // Some channels are known, the packages' could not be read: said above them.
            Banner {
                objectName: "appsUpdaterProblem"
                width: parent.width
                tone: Banner.Warning
                title: tab.vm.updatesProblem.length > 0 ? tab.vm.updatesProblemTitle : ""
                message: tab.vm.updatesProblem
            }
            AppsRowGroup {
                width: parent.width
                rows: tab.vm.updateRows
                namePrefix: "updateRow:"
                onActivated: function(key) { tab.vm.openUpdate(key) }
            }
        }
    }

    EmptyState {
        objectName: "appsUpdaterEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: tab.vm.body === ApplicationsListViewModel.UpdatesEmpty
        // Without the packages' channels, "none found" would not be true: it says why instead.
        symbol: tab.vm.updatesProblem.length > 0 ? "exclamationmark.triangle.fill" : "checkmark.seal.fill"
        symbolColor: Kit.color(tab.vm.updatesProblem.length > 0 ? "orange" : "green")
        symbolSize: 44
        title: tab.vm.updatesEmptyTitle
        message: tab.vm.updatesProblem
    }
}
