import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Uninstaller tab's list: one expandable row per visible application, or the
// no-match message when the filter and search leave none. The list is one stop for Tab:
// Up and Down move through the rows, Space selects or deselects the row, Right and Left
// unfold and fold its leftovers. The current row holds the keyboard focus, so a screen
// reader announces each application, selected for removal or not, as the arrows reach it.
Item {
    id: tab
    required property ApplicationsListViewModel vm

    ListView {
        id: list
        objectName: "appsList"
        anchors.fill: parent
        visible: tab.vm.body === ApplicationsListViewModel.Apps
        clip: true
        model: tab.vm.visibleApps
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        currentIndex: -1
        highlightFollowsCurrentItem: false
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Accessible.role: Accessible.List
        Accessible.name: tab.vm.texts.applications

        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

        delegate: ColumnLayout {
            id: entry
            required property int index
            required property string key
            required property string displayName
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
            focus: ListView.isCurrentItem
            Accessible.role: Accessible.ListItem
            Accessible.name: displayName + ", " + totalText
            Accessible.selectable: true
            Accessible.selected: isSelected
            Accessible.checkable: true
            Accessible.checked: isSelected
            Accessible.onPressAction: tab.vm.toggleApp(key)
            Accessible.onToggleAction: tab.vm.toggleApp(key)
            // The current row holds the focus, so the list's keys reach it first.
            Keys.onSpacePressed: tab.vm.toggleApp(key)
            Keys.onRightPressed: if (tab.vm.expandedKey !== key) tab.vm.toggleExpanded(key)
            Keys.onLeftPressed: if (tab.vm.expandedKey === key) tab.vm.toggleExpanded(key)

            ExpandableAppRow {
                Layout.fillWidth: true
                name: entry.displayName
                iconSource: entry.iconSource
                tags: entry.tags
                versionText: entry.versionText
                lastUseText: entry.lastUseText
                leftoverCountText: entry.leftoverCountText
                totalText: entry.totalText
                leftoverText: entry.leftoverText
                isSelected: entry.isSelected
                keyboardItem: entry
                isExpanded: tab.vm.expandedKey === entry.key
                breakdown: isExpanded ? tab.vm.breakdown(entry.key) : []
                selectText: tab.vm.texts.select.arg(Kit.quoted(entry.displayName))
                detailsText: tab.vm.texts.detailsOf.arg(Kit.quoted(entry.displayName))
                onToggle: {
                    list.currentIndex = entry.index
                    tab.vm.toggleApp(entry.key)
                }
                onExpand: tab.vm.toggleExpanded(entry.key)
            }
            Separator { Layout.leftMargin: 72 }
        }
    }

    EmptyState {
        objectName: "appsNoMatch"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: tab.vm.body === ApplicationsListViewModel.AppsEmpty
        symbol: "magnifyingglass"
        symbolSize: 40
        title: tab.vm.texts.noMatch
        hint: tab.vm.texts.noMatchHint
    }
}
