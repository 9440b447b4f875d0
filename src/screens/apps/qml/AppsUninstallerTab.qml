import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Uninstaller tab's list: one expandable row per visible application, or the
// no-match message when the filter and search leave none.
Item {
    id: tab
    required property var vm

    ListView {
        id: list
        objectName: "appsList"
        anchors.fill: parent
        visible: tab.vm.bodyName === "apps"
        clip: true
        model: tab.vm.visibleApps
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: ColumnLayout {
            id: entry
            required property string key
            required property string name
            required property string iconSource
            required property var tags
            required property string versionText
            required property string lastUseText
            required property string leftoverCountText
            required property string totalText
            required property string leftoverText
            required property bool isSelected
            width: ListView.view.width
            spacing: 0

            ExpandableAppRow {
                Layout.fillWidth: true
                name: entry.name
                iconSource: entry.iconSource
                tags: entry.tags
                versionText: entry.versionText
                lastUseText: entry.lastUseText
                leftoverCountText: entry.leftoverCountText
                totalText: entry.totalText
                leftoverText: entry.leftoverText
                isSelected: entry.isSelected
                isExpanded: tab.vm.expandedKey === entry.key
                breakdown: isExpanded ? tab.vm.breakdown(entry.key) : []
                onToggle: tab.vm.coordinator.toggleApp(entry.key)
                onExpand: tab.vm.toggleExpanded(entry.key)
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 72
                Layout.preferredHeight: 1
                color: Kit.color("separator")
            }
        }
    }

    AppsEmptyState {
        objectName: "appsNoMatch"
        anchors.fill: parent
        visible: tab.vm.bodyName === "appsEmpty"
        symbol: "magnifyingglass"
        symbolSize: 40
        title: "No apps match this filter"
        titleSize: 16
        detail: "Try a different category or clear your search."
    }
}
