import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One entry of the focused folder: its colour, name, share bar, size, item count and mark.
// A click marks it, a double click drills in, a secondary click opens its menu.
Item {
    id: row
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
    property var viewModel

    objectName: "diskMapRow:" + name
    implicitHeight: content.implicitHeight + 16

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
                    textFormat: Text.PlainText
                    size: 13
                    weight: Font.Medium
                    color: "white"
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
            }
            Item {
                id: track
                Layout.fillWidth: true
                implicitHeight: 4
                Rectangle { anchors.fill: parent; radius: 2; color: Qt.rgba(1, 1, 1, 0.06) }
                Rectangle {
                    height: 4
                    radius: 2
                    width: row.viewModel.contents.shareBarWidth(track.width, row.share)
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.rgba(row.colour.r, row.colour.g, row.colour.b, 0.9) }
                        GradientStop { position: 1; color: Qt.rgba(row.colour.r, row.colour.g, row.colour.b, 0.5) }
                    }
                }
            }
        }
        ColumnLayout {
            Layout.minimumWidth: 80
            spacing: 2
            UiText {
                Layout.alignment: Qt.AlignRight
                text: row.sizeText
                size: 12
                weight: Font.DemiBold
                color: "white"
            }
            UiText {
                Layout.alignment: Qt.AlignRight
                visible: row.itemsText.length > 0
                text: row.itemsText
                size: 10
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
        Rectangle {
            objectName: "diskMapRowMark:" + row.name
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            radius: 8
            color: "transparent"
            border.width: 1.5
            border.color: row.marked ? Kit.color("accent") : Qt.rgba(1, 1, 1, 0.4 * 0.6)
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
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: row.viewModel.rowEntered(row.entityId)
        onExited: row.viewModel.rowExited(row.entityId)
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton)
                menu.popup(mouse.x, mouse.y)
            else
                row.viewModel.tapped(row.entityId)
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                row.viewModel.doubleTapped(row.entityId)
        }
    }

    Menu {
        id: menu
        MenuItem {
            objectName: "diskMapMenuReveal"
            text: Kit.words.showInFileManager
            onTriggered: row.viewModel.reveal(row.entityId)
        }
        MenuItem {
            objectName: "diskMapMenuOpen"
            text: "Open in Disk Map"
            visible: row.canDrill
            height: visible ? implicitHeight : 0
            onTriggered: row.viewModel.drill(row.entityId)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "diskMapMenuTrash"
            text: "Move to Trash"
            enabled: row.isPurgeable
            palette.windowText: Kit.color("red")
            onTriggered: row.viewModel.askToTrashRow(row.entityId)
        }
    }
}
