import QtQuick
import QtQuick.Layouts
import Ormelin

// One application of the Uninstaller list: checkbox, icon, name with its tags, detail line,
// sizes and a chevron that unfolds the leftover breakdown under the row. A click on the row
// outside the checkbox and the chevron toggles the selection; the chevron only expands.
ColumnLayout {
    id: row
    property string name
    property string iconSource
    property var tags: []
    property string versionText
    property string lastUseText
    property string leftoverCountText
    property string totalText
    property string leftoverText
    property bool isSelected: false
    property bool isExpanded: false
    property var breakdown: []
    signal toggle()
    signal expand()

    objectName: "appRow:" + name
    spacing: 0

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: line.implicitHeight + 20
        color: hover.containsMouse ? Kit.color("secondary", 0.05) : "transparent"

        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            onClicked: row.toggle()
        }

        RowLayout {
            id: line
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 24; rightMargin: 24 }
            spacing: 12

            AppsCheckBox {
                objectName: "appRowCheck:" + row.name
                checked: row.isSelected
                onToggled: row.toggle()
            }
            AppIconImage {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 9
                source: row.iconSource
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    UiText { text: row.name; size: 13; weight: Font.DemiBold; elide: Text.ElideRight; Layout.maximumWidth: 360 }
                    Repeater {
                        model: row.tags
                        delegate: AppsTag {
                            required property var modelData
                            objectName: "appRowTag:" + row.name + ":" + modelData.label
                            label: modelData.label
                            tint: Kit.color(modelData.color)
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    UiText { visible: text.length > 0; text: row.versionText; size: 11; tone: "secondary" }
                    UiText { objectName: "appRowLastUse:" + row.name; visible: text.length > 0; text: row.lastUseText; size: 11; tone: "tertiary" }
                    UiText { visible: text.length > 0; text: row.leftoverCountText; size: 11; tone: "orange" }
                    Item { Layout.fillWidth: true }
                }
            }
            ColumnLayout {
                Layout.fillWidth: false
                spacing: 2
                UiText { Layout.alignment: Qt.AlignRight; text: row.totalText; size: 13; weight: Font.DemiBold }
                UiText { Layout.alignment: Qt.AlignRight; visible: text.length > 0; text: row.leftoverText; size: 10; tone: "orange" }
            }
            Item {
                objectName: "appRowChevron:" + row.name
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "chevron.right"
                    size: 11
                    color: Kit.color("secondary")
                    rotation: row.isExpanded ? 90 : 0
                    Behavior on rotation { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.expand() }
            }
        }
    }

    LeftoverBreakdown {
        visible: row.isExpanded
        objectName: "leftoverBreakdown:" + row.name
        Layout.fillWidth: true
        Layout.leftMargin: 72
        Layout.rightMargin: 24
        Layout.bottomMargin: 12
        rows: row.isExpanded ? row.breakdown : []
    }
}
