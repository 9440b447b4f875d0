import QtQuick
import QtQuick.Layouts
import Ormelin

// One orphaned leftover: checkbox, document symbol, inferred identifier, folder and path,
// size. A click anywhere toggles the selection.
Item {
    id: row
    property string title
    property string detail
    property string sizeText
    property bool isSelected: false
    signal toggle()

    objectName: "leftoverRow:" + title
    implicitHeight: line.implicitHeight + 8

    MouseArea { anchors.fill: parent; onClicked: row.toggle() }

    RowLayout {
        id: line
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 12
        AppsCheckBox {
            objectName: "leftoverRowCheck:" + row.title
            checked: row.isSelected
            onToggled: row.toggle()
        }
        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            SymbolIcon { anchors.centerIn: parent; symbol: "doc.fill.badge.ellipsis"; size: 18; color: Kit.color("orange") }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText { Layout.fillWidth: true; text: row.title; size: 13; weight: Font.DemiBold; elide: Text.ElideRight }
            UiText { Layout.fillWidth: true; text: row.detail; size: 11; tone: "secondary"; elide: Text.ElideMiddle }
        }
        UiText { text: row.sizeText; size: 12; weight: Font.Medium }
    }
}
