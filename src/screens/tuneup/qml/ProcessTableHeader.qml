import QtQuick
import QtQuick.Layouts
import Ormelin

// The process table's column titles: Name, PID and RSS sort the table (a second press
// reverses), Quit does not. The sort column shows its direction.
Rectangle {
    id: header
    required property ProcessListViewModel vm

    implicitHeight: 28
    color: Kit.color("primary", 0.03)

    component SortTitle: UiButton {
        id: title
        property int key
        readonly property bool sorted: header.vm.sortKey === key

        objectName: "processSort:" + text
        kind: UiButton.Plain
        size: UiButton.Small
        symbol: sorted ? (header.vm.sortAscending ? "chevron.up" : "chevron.down") : ""
        symbolAfter: true
        symbolSize: 10
        contentColor: Kit.color("secondary")
        Accessible.description: sorted ? (header.vm.sortAscending ? "Sorted ascending" : "Sorted descending") : ""
        onClicked: header.vm.sortBy(key)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 20
        spacing: 8
        Item {
            Layout.fillWidth: true
            implicitHeight: nameTitle.implicitHeight
            SortTitle { id: nameTitle; text: header.vm.texts.nameColumn; key: ProcessOrder.Name }
        }
        Item {
            Layout.preferredWidth: 60
            implicitHeight: pidTitle.implicitHeight
            SortTitle { id: pidTitle; anchors.right: parent.right; anchors.rightMargin: -8; text: header.vm.texts.pidColumn; key: ProcessOrder.Pid }
        }
        Item {
            Layout.preferredWidth: 90
            implicitHeight: rssTitle.implicitHeight
            SortTitle { id: rssTitle; anchors.right: parent.right; anchors.rightMargin: -8; text: header.vm.texts.rssColumn; key: ProcessOrder.Rss }
        }
        UiText {
            Layout.preferredWidth: 50
            text: header.vm.texts.quitColumn
            textStyle: TextStyle.Caption
            weight: Font.DemiBold
            tone: "secondary"
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Separator {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
