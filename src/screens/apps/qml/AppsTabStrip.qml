import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The three tabs with their counts, and the search field while the coordinator is ready.
// Tab and Shift+Tab reach each tab; Left and Right move between them.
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
            delegate: AbstractButton {
                id: tabButton
                required property var modelData
                required property int index
                readonly property color content: modelData.selected ? Kit.color("accent") : Kit.color("primary")
                objectName: "appsTab:" + modelData.title
                text: modelData.title
                focusPolicy: Qt.TabFocus
                hoverEnabled: true
                padding: 0
                implicitWidth: tabRow.implicitWidth + 28
                implicitHeight: tabRow.implicitHeight + 20
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.badge.length > 0 ? modelData.title + ", " + modelData.badge : modelData.title
                Accessible.checkable: true
                Accessible.checked: modelData.selected
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onLeftPressed: if (index > 0) tabs.itemAt(index - 1).forceActiveFocus(Qt.TabFocusReason)
                Keys.onRightPressed: if (index < tabs.count - 1) tabs.itemAt(index + 1).forceActiveFocus(Qt.TabFocusReason)
                onClicked: strip.vm.selectTab(modelData.tab)

                background: Rectangle {
                    color: tabButton.modelData.selected ? Kit.color("accent", 0.12)
                                                        : (tabButton.hovered ? Kit.color("primary", 0.04) : "transparent")
                    FocusRing { control: tabButton; controlRadius: 0; anchors.margins: 1 }
                }
                contentItem: Item {
                    RowLayout {
                        id: tabRow
                        anchors.centerIn: parent
                        spacing: 6
                        UiText {
                            text: tabButton.modelData.title
                            weight: tabButton.modelData.selected ? Font.DemiBold : Font.Normal
                            color: tabButton.content
                            Accessible.ignored: true
                        }
                        Rectangle {
                            visible: tabButton.modelData.badge.length > 0
                            implicitWidth: badge.implicitWidth + 12
                            implicitHeight: badge.implicitHeight + 2
                            radius: height / 2
                            color: Kit.color("secondary", 0.18)
                            UiText {
                                id: badge
                                anchors.centerIn: parent
                                text: tabButton.modelData.badge
                                textStyle: TextStyle.Caption
                                weight: Font.DemiBold
                                color: tabButton.content
                                Accessible.ignored: true
                            }
                        }
                    }
                }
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
