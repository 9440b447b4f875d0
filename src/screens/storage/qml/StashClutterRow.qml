import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One Stash item: checkbox, the file's kind, its name and folder, a note when it has not
// been opened for months, its size and a button that shows it in the file manager. A click
// anywhere but on the two buttons is a press on the row (`pressed` with the keys held); the
// checkbox emits `toggled`. Selected rows are washed with the accent colour; the list's
// current row holds the keyboard focus and is ringed while the keyboard moved last.
Item {
    id: row
    property string name
    property string folder
    property string sizeText
    property string ageText
    property string symbol
    property bool selected
    signal pressed(int modifiers)
    signal toggled()
    signal revealed()

    objectName: "stashRow:" + folder + "/" + name
    implicitHeight: content.implicitHeight + 8
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + sizeText
    Accessible.description: folder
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

    MouseArea {
        anchors.fill: parent
        // The pointer's way to the row; to a screen reader, the row speaks for it.
        Accessible.role: Accessible.ListItem
        Accessible.name: row.Accessible.name
        Accessible.ignored: true
        onClicked: (mouse) => row.pressed(mouse.modifiers)
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        UiCheckBox {
            objectName: "stashRowCheck:" + row.folder + "/" + row.name
            display: AbstractButton.IconOnly
            text: row.name
            checkState: row.selected ? Qt.Checked : Qt.Unchecked
            // The list is the one Tab stop: Space ticks the current row.
            focusPolicy: Qt.NoFocus
            onClicked: row.toggled()
        }
        SymbolTile { side: 36; symbolSize: 18; symbol: row.symbol }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText {
                Layout.fillWidth: true
                text: row.name
                weight: Font.DemiBold
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            UiText {
                Layout.fillWidth: true
                text: row.folder
                textStyle: TextStyle.Caption
                tone: "secondary"
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            UiText {
                visible: row.ageText.length > 0
                text: row.ageText
                textStyle: TextStyle.Caption
                weight: Font.Medium
                tone: "orange"
            }
        }
        PreviewChip { title: row.sizeText; tint: Kit.color("secondary") }
        IconButton {
            objectName: "stashRowReveal:" + row.folder + "/" + row.name
            symbol: "arrow.up.right.square"
            text: Kit.words.showInFileManager
            // Which item it shows: the rows' buttons are told apart.
            Accessible.name: Kit.words.showInFileManager + ": " + Kit.quoted(row.name)
            // By keyboard: Enter on the list's current row.
            focusPolicy: Qt.NoFocus
            onClicked: row.revealed()
        }
    }
}
