import QtQuick
import QtQuick.Layouts
import Ormelin

// The process table's column titles: Name, PID and RSS sort the table (a second click
// reverses), Quit does not. The sort column shows its direction.
Rectangle {
    id: header
    property var viewModel

    implicitHeight: 28
    color: Kit.color("primary", 0.03)

    component ColumnTitle: Item {
        id: column
        property string title
        property int key: -1
        property bool alignRight: false
        readonly property bool sorted: key >= 0 && header.viewModel.sortKey === key

        implicitHeight: 28
        implicitWidth: label.implicitWidth + 16

        Row {
            id: label
            spacing: 3
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: column.alignRight ? undefined : parent.left
            anchors.right: column.alignRight ? parent.right : undefined
            UiText {
                text: column.title
                size: 11
                weight: column.sorted ? Font.Bold : Font.DemiBold
                tone: "secondary"
                anchors.verticalCenter: parent.verticalCenter
            }
            SymbolIcon {
                visible: column.sorted
                symbol: header.viewModel.sortAscending ? "chevron.up" : "chevron.down"
                size: 10
                color: Kit.color("secondary")
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea {
            objectName: "processSort:" + column.title
            anchors.fill: parent
            enabled: column.key >= 0
            cursorShape: column.key >= 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: header.viewModel.sortBy(column.key)
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 8
        ColumnTitle { title: "Name"; key: 0; Layout.fillWidth: true }
        ColumnTitle { title: "PID"; key: 1; alignRight: true; Layout.preferredWidth: 60 }
        ColumnTitle { title: "RSS"; key: 2; alignRight: true; Layout.preferredWidth: 90 }
        ColumnTitle { title: "Quit"; Layout.preferredWidth: 50 }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Kit.color("separator")
    }
}
