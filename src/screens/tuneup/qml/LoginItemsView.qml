import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// What starts at login, grouped by kind (Apps, Launch Agents, Helpers, Daemons) with a
// switch per item. A switch shows what the last reading found; one the system cannot
// change is shown disabled, with the reason as its tooltip.
Item {
    id: screen
    objectName: "loginItemsView"
    property var coordinator

    TuneUpLoginItemsModel {
        id: loginModel
        coordinator: screen.coordinator
    }

    TuneUpSectionFrame {
        anchors.fill: parent

        header: [
            UiText { text: "Login Items"; size: 20; weight: Font.DemiBold },
            UiText { text: "Apps and helpers configured to launch at login."; size: 12; tone: "secondary" }
        ]

        ListView {
            id: list
            objectName: "loginItemsList"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            bottomMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: loginModel.rows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            section.property: "section"
            section.delegate: Item {
                required property string section
                width: list.width
                implicitHeight: 34
                UiText {
                    objectName: "loginItemsSection:" + parent.section
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    text: parent.section
                    size: 11
                    weight: Font.DemiBold
                    tone: "secondary"
                }
            }

            delegate: Item {
                id: row
                required property int index
                required property string itemId
                required property string name
                required property string sourcePath
                required property string symbol
                required property bool isEnabled
                required property bool canToggle
                required property string tooltip

                objectName: "loginItemRow:" + itemId
                width: list.width
                implicitHeight: rowContent.implicitHeight + 8 + 8

                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    spacing: 10

                    Item {
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                        SymbolIcon { anchors.centerIn: parent; symbol: row.symbol; size: 15; color: Kit.color("secondary") }
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        UiText { text: row.name; size: 13; elide: Text.ElideRight; Layout.fillWidth: true }
                        Text {
                            visible: row.sourcePath.length > 0
                            text: row.sourcePath
                            font.family: "DejaVu Sans Mono"
                            font.pixelSize: 10
                            color: Kit.color("tertiary")
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            Layout.fillWidth: true
                        }
                    }
                    TuneUpTipArea {
                        tip: row.tooltip
                        Layout.preferredWidth: toggle.implicitWidth
                        Layout.preferredHeight: toggle.implicitHeight
                        Switch {
                            id: toggle
                            objectName: "loginItemSwitch:" + row.itemId
                            anchors.fill: parent
                            // The switch shows the published state only; a click asks for the
                            // change, and the position follows once the items are read again.
                            checkable: false
                            checked: row.isEnabled
                            enabled: row.canToggle
                            padding: 0
                            onClicked: loginModel.toggle(row.index)
                        }
                    }
                }
            }
        }
    }
}
