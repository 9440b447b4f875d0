import QtQuick
import QtQuick.Layouts
import Ormelin

// The detail's category bar: one chip per category with the number its finder found, and,
// once the finders are done, the search field. The chips keep their width; the search
// field gives up width first, down to its least.
RowLayout {
    id: bar
    objectName: "stashCategoryBar"
    required property StashViewModel vm

    function focusSearch() { search.forceActiveFocus() }

    spacing: 6
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    Layout.topMargin: 10
    Layout.bottomMargin: 10

    Repeater {
        // By count: the same delegates show the new choice, so the keyboard stays on the one it is on.
        model: bar.vm.chips.length
        delegate: FilterChip {
            required property int index
            readonly property var modelData: bar.vm.chips[index]
            objectName: "stashChip:" + modelData.title
            Layout.minimumWidth: implicitWidth
            text: modelData.title
            symbol: modelData.symbol
            badge: modelData.badge
            selected: modelData.isCurrent
            onClicked: bar.vm.selectCategory(modelData.category)
        }
    }

    Item { Layout.fillWidth: true; Layout.minimumWidth: 6 }

    SearchField {
        id: search
        objectName: "stashSearch"
        visible: bar.vm.ready
        Layout.fillWidth: true
        Layout.preferredWidth: 200
        Layout.maximumWidth: 200
        Layout.minimumWidth: 110
        Layout.rightMargin: 8
        placeholderText: bar.vm.texts.searchPlaceholder
        accessibleName: bar.vm.texts.searchName
        text: bar.vm.search
        onTextChanged: if (text !== bar.vm.search) bar.vm.search = text
    }
}
