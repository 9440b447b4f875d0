import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One orphaned leftover: checkbox, document symbol, inferred identifier, folder and path
// (its whole path on hover), size. A click anywhere reports `pressed` with the keys held;
// the checkbox reports `toggled`. The list's current row holds the keyboard focus (a screen
// reader announces it, checked or not) and is ringed while the keyboard moved last.
Item {
    id: row
    property string name
    property string detail
    property string detailTip
    property string size
    property bool selected: false
    property string selectText
    signal pressed(int modifiers)
    signal toggled()

    objectName: "leftoverRow:" + name
    implicitHeight: line.implicitHeight + 8
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + size
    Accessible.description: detailTip
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: row.toggled()
    Accessible.onToggleAction: row.toggled()

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: row.selected ? Kit.color("accent", 0.08) : "transparent"
        FocusRing { control: row; anchors.margins: 2; controlRadius: 4 }
    }

    // The line that a click checks; to a screen reader, the row speaks for it.
    MouseArea {
        anchors.fill: parent
        Accessible.role: Accessible.ListItem
        Accessible.name: row.name
        Accessible.ignored: true
        onClicked: (mouse) => row.pressed(mouse.modifiers)
    }

    RowLayout {
        id: line
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 4; rightMargin: 8 }
        spacing: 12
        UiCheckBox {
            objectName: "leftoverRowCheck:" + row.name
            display: AbstractButton.IconOnly
            focusPolicy: Qt.NoFocus
            // Leftovers of one application may share a name: the folder tells them apart.
            text: row.detail.length > 0 ? row.selectText + ", " + row.detail : row.selectText
            checkState: row.selected ? Qt.Checked : Qt.Unchecked
            onClicked: row.toggled()
        }
        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            SymbolIcon { anchors.centerIn: parent; symbol: "doc.fill.badge.ellipsis"; size: 18; color: Kit.color("orange") }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText { Layout.fillWidth: true; text: row.name; weight: Font.DemiBold; elide: Text.ElideRight }
            UiText {
                objectName: "leftoverRowDetail:" + row.name
                Layout.fillWidth: true
                text: row.detail
                textStyle: TextStyle.Caption
                tone: "secondary"
                elide: Text.ElideMiddle
                HoverHandler { id: detailHover }
                UiToolTip { visible: detailHover.hovered; text: row.detailTip }
            }
        }
        UiText { text: row.size; textStyle: TextStyle.Footnote; weight: Font.Medium }
    }
}
