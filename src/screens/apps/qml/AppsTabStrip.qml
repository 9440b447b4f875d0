import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The three tabs with their counts, and the search field while the coordinator is ready.
RowLayout {
    id: strip
    required property var vm
    spacing: 0

    Item { Layout.preferredWidth: 16 }
    Repeater {
        model: strip.vm.tabs
        delegate: Rectangle {
            id: tabButton
            required property var modelData
            objectName: "appsTab:" + modelData.title
            implicitWidth: tabRow.implicitWidth + 28
            implicitHeight: tabRow.implicitHeight + 20
            color: modelData.selected ? Kit.color("accent", 0.12) : "transparent"
            readonly property color content: modelData.selected ? Kit.color("accent") : Kit.color("primary")
            RowLayout {
                id: tabRow
                anchors.centerIn: parent
                spacing: 6
                UiText { text: modelData.title; size: 13; weight: modelData.selected ? Font.DemiBold : Font.Normal; color: tabButton.content }
                Rectangle {
                    visible: modelData.badge.length > 0
                    implicitWidth: badge.implicitWidth + 12
                    implicitHeight: badge.implicitHeight + 2
                    radius: height / 2
                    color: Kit.color("secondary", 0.18)
                    UiText { id: badge; anchors.centerIn: parent; text: modelData.badge; size: 11; weight: Font.DemiBold; color: tabButton.content }
                }
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: strip.vm.tab = modelData.title }
        }
    }
    Item { Layout.fillWidth: true }
    TextField {
        objectName: "appsSearchField"
        visible: strip.vm.stateName === "ready"
        Layout.preferredWidth: 220
        Layout.rightMargin: 24
        placeholderText: "Search…"
        text: strip.vm.search
        onTextChanged: strip.vm.search = text
        font.family: Kit.uiFont
        font.pixelSize: 13
        leftPadding: 8
        background: Rectangle {
            implicitHeight: 26
            radius: 6
            color: Kit.color("controlBackground")
            border.width: 1
            border.color: Kit.color("primary", parent.activeFocus ? 0.35 : 0.15)
        }
    }
}
