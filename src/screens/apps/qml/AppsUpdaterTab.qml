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
        AppsRowGroup {
            x: 24
            y: 16
            width: scroll.availableWidth - 48
            rows: tab.vm.updateRows
            namePrefix: "updateRow:"
            onActivated: function(key) { tab.vm.openUpdate(key) }
        }
    }

    EmptyState {
        objectName: "appsUpdaterEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: tab.vm.body === ApplicationsListViewModel.UpdatesEmpty
        symbol: "checkmark.seal.fill"
        symbolColor: Kit.color("green")
        symbolSize: 44
        title: tab.vm.texts.noUpdates
    }
}
