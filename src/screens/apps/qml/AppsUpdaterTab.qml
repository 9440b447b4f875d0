import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Updater tab: where each application with an update channel gets its updates. Nothing
// is checked or downloaded here.
Item {
    id: tab
    required property var vm

    ScrollView {
        id: scroll
        objectName: "appsUpdaterList"
        anchors.fill: parent
        visible: tab.vm.bodyName === "updates"
        contentWidth: availableWidth
        AppsRowGroup {
            x: 24
            y: 16
            width: scroll.availableWidth - 48
            rows: tab.vm.updateRows
            namePrefix: "updateRow:"
            onActivated: function(row) { tab.vm.openUpdate(row.key) }
        }
    }

    AppsEmptyState {
        objectName: "appsUpdaterEmpty"
        anchors.fill: parent
        visible: tab.vm.bodyName === "updatesEmpty"
        symbol: "checkmark.seal.fill"
        symbolColor: Kit.color("green")
        title: "No update channels found"
    }
}
