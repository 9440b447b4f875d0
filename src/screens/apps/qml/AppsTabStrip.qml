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
            // By count: the same delegates show the new choice, so the keyboard stays on the one it is on.
            model: strip.vm.tabs.length
            delegate: UiTab {
                required property int index
                readonly property var modelData: strip.vm.tabs[index]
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
