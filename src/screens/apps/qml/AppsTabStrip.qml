import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The three tabs with their counts, and the search field while the coordinator is ready.
// The tabs are one Tab stop, the selected one; Left and Right select the tab beside it.
RowLayout {
    id: strip
    required property ApplicationsListViewModel vm
    spacing: 0

    function focusSearch() { search.forceActiveFocus(Qt.ShortcutFocusReason) }

    Item { Layout.preferredWidth: 16 }
    Row {
        Accessible.role: Accessible.PageTabList
        Accessible.name: strip.vm.texts.tabs
        Repeater {
            id: tabs
            model: strip.vm.tabs
            delegate: UiTab {
                required property var modelData
                objectName: "appsTab:" + modelData.title
                text: modelData.title
                badge: modelData.badge
                selected: modelData.selected
                onClicked: strip.vm.selectTab(modelData.tab)
            }
        }
    }
    Item { Layout.fillWidth: true }
    SearchField {
        id: search
        objectName: "appsSearchField"
        visible: strip.vm.showsSearch
        Layout.preferredWidth: 220
        Layout.rightMargin: 24
        placeholderText: strip.vm.texts.search
        text: strip.vm.search
        onTextChanged: strip.vm.search = text
    }
}
