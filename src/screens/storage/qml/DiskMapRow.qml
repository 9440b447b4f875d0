import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One entry of the focused folder: its colour, name, share bar, size, item count and mark.
// A click marks it, a double click drills in, a secondary click opens its menu, which
// follows the explorer's dark look. The list's current row holds the keyboard focus and is
// outlined while the keyboard moved last; a click makes it the current row (`activated`).
Item {
    id: row
    required property int index
    required property string entityId
    required property string name
    required property bool isDirectory
    required property string symbol
    required property string sizeText
    required property string itemsText
    required property real share
    required property color colour
    required property bool marked
    required property bool hovered
    required property bool isPurgeable
    required property bool canDrill
    required property DiskMapViewModel vm
    signal activated()
    // "Open in Disk Map" chosen from the row's menu: the owner drills into the row's folder.
    signal openChosen()

    // Opened by a key (no place given), the menu opens on its first command, which has the
    // keyboard and which a screen reader hears.
    function openMenu(x, y) {
        menu.openedByKey = x === undefined
        menu.popup(row, x === undefined ? 60 : x, y === undefined ? row.height / 2 : y)
    }

    objectName: "diskMapRow:" + name
    implicitHeight: content.implicitHeight + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: itemsText.length > 0 ? name + ", " + sizeText + ", " + itemsText : name + ", " + sizeText
    // A mark is a tick to a screen reader: "checked" or "not checked", and said when it changes.
    Accessible.checkable: true
    Accessible.checked: marked
    Accessible.onPressAction: row.vm.tapped(row.entityId)

    Rectangle {
        x: 60
        width: parent.width - 60
        height: 1
        anchors.bottom: parent.bottom
        color: Qt.rgba(1, 1, 1, 0.05)
    }

    Rectangle {
        anchors.fill: parent
        color: row.hovered ? Qt.rgba(1, 1, 1, 0.04)
                           : (row.marked ? Qt.rgba(row.colour.r, row.colour.g, row.colour.b, 0.08) : "transparent")
        FocusRing { control: row; anchors.margins: 2 }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 4
            Layout.preferredHeight: 32
            radius: 2
            color: row.colour
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                SymbolIcon {
                    symbol: row.symbol
                    size: 10
                    color: Qt.rgba(row.colour.r, row.colour.g, row.colour.b, 0.85)
                }
                UiText {
                    Layout.fillWidth: true
                    text: row.name
                    weight: Font.Medium
                    color: "white"
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
            }
            ProportionBar {
                Layout.fillWidth: true
                maximumWidth: 10000
                fraction: row.share
                tint: row.colour
                fillOpacity: 0.9
                trackColor: Qt.rgba(1, 1, 1, 0.06)
            }
        }
        ColumnLayout {
            Layout.minimumWidth: 80
            spacing: 2
            UiText {
                Layout.alignment: Qt.AlignRight
                text: row.sizeText
                textStyle: TextStyle.Footnote
                weight: Font.DemiBold
                monospace: true
                color: "white"
            }
            UiText {
                Layout.alignment: Qt.AlignRight
                visible: row.itemsText.length > 0
                text: row.itemsText
                textStyle: TextStyle.Caption2
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
        // The mark: a ring, filled at its middle while marked.
        Rectangle {
            objectName: "diskMapRowMark:" + row.name
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            radius: 8
            color: "transparent"
            border.width: 1.5
            border.color: row.marked ? Kit.color("accent") : Qt.rgba(1, 1, 1, 0.4 * 0.6)
            Accessible.ignored: true
            Rectangle {
                anchors.centerIn: parent
                visible: row.marked
                width: 10
                height: 10
                radius: 5
                color: Kit.color("accent")
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        // The pointer's way to the row; to a screen reader, the row speaks for it.
        Accessible.role: Accessible.ListItem
        Accessible.name: row.Accessible.name
        Accessible.ignored: true
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: row.vm.rowEntered(row.entityId)
        onExited: row.vm.rowExited(row.entityId)
        onClicked: (mouse) => {
            row.activated()
            if (mouse.button === Qt.RightButton)
                row.openMenu(mouse.x, mouse.y)
            else
                row.vm.tapped(row.entityId)
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                row.vm.doubleTapped(row.entityId)
        }
    }

    UiMenu {
        id: menu
        objectName: "diskMapMenu"
        dark: true
        UiMenuItem {
            objectName: "diskMapMenuReveal"
            text: Kit.words.showInFileManager
            onTriggered: row.vm.reveal(row.entityId)
        }
        // "Open in Disk Map" is in the menu only for a folder with something in it: not
        // hidden there, where a screen reader would still find it.
        Instantiator {
            model: row.canDrill ? 1 : 0
            delegate: UiMenuItem {
                objectName: "diskMapMenuOpen"
                text: row.vm.texts.openInDiskMap
                onTriggered: row.openChosen()
            }
            onObjectAdded: (index, object) => menu.insertItem(1, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        UiMenuSeparator { dark: true }
        UiMenuItem {
            objectName: "diskMapMenuTrash"
            text: row.vm.texts.moveToTrash
            destructive: true
            // A system item's stays in the menu, reached by the arrows, and says why it is off.
            available: row.isPurgeable
            unavailableReason: row.isPurgeable ? "" : row.vm.protectionText(row.entityId)
            onTriggered: row.vm.askToTrashRow(row.entityId)
        }
    }
}
