import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One application of the Uninstaller list: checkbox, icon, name with its tags, detail line,
// sizes and a chevron that unfolds the leftover breakdown under the row. A click on the row
// outside the checkbox and the chevron toggles the selection; the chevron only expands.
// The list gives the keyboard to its rows: the row rings itself while `keyboardItem` (the
// list's current entry) has the keyboard focus.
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
    property Item keyboardItem: null
    property bool isExpanded: false
    property var breakdown: []
    property string selectText
    property string detailsText
    signal toggle()
    signal expand()

    objectName: "appRow:" + name
    spacing: 0

    Rectangle {
        id: line
        Layout.fillWidth: true
        implicitHeight: content.implicitHeight + 20
        color: row.isSelected ? Kit.color("accent", 0.06) : (hover.containsMouse ? Kit.color("secondary", 0.05) : "transparent")

        FocusRing { control: row.keyboardItem; anchors.margins: 2; controlRadius: 4 }

        // The line that a click selects; to a screen reader, the list's entry speaks for it.
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            Accessible.role: Accessible.ListItem
            Accessible.name: row.name
            Accessible.ignored: true
            onClicked: row.toggle()
        }

        RowLayout {
            id: content
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 24; rightMargin: 24 }
            spacing: 12

            UiCheckBox {
                objectName: "appRowCheck:" + row.name
                display: AbstractButton.IconOnly
                focusPolicy: Qt.NoFocus
                text: row.selectText
                checkState: row.isSelected ? Qt.Checked : Qt.Unchecked
                onClicked: row.toggle()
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
                    UiText {
                        text: row.name
                        weight: Font.DemiBold
                        // A long name wraps, whole, before its tags.
                        wrapMode: Text.Wrap
                        Layout.maximumWidth: 360
                        Layout.fillWidth: true
                        Layout.preferredWidth: implicitWidth
                    }
                    Repeater {
                        model: row.tags
                        delegate: PreviewChip {
                            required property var modelData
                            objectName: "appRowTag:" + row.name + ":" + modelData.label
                            compact: true
                            title: modelData.label
                            tint: Kit.color(modelData.color)
                            titleColor: tint
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    UiText { visible: text.length > 0; text: row.versionText; textStyle: TextStyle.Caption; tone: "secondary" }
                    UiText {
                        objectName: "appRowLastUse:" + row.name
                        visible: text.length > 0
                        text: row.lastUseText
                        textStyle: TextStyle.Caption
                        tone: "tertiary"
                    }
                    UiText { visible: text.length > 0; text: row.leftoverCountText; textStyle: TextStyle.Caption; tone: "orange" }
                    Item { Layout.fillWidth: true }
                }
            }
            ColumnLayout {
                Layout.fillWidth: false
                spacing: 2
                UiText { Layout.alignment: Qt.AlignRight; text: row.totalText; weight: Font.DemiBold }
                UiText {
                    Layout.alignment: Qt.AlignRight
                    visible: text.length > 0
                    text: row.leftoverText
                    textStyle: TextStyle.Caption2
                    tone: "orange"
                }
            }
            UiButton {
                objectName: "appRowChevron:" + row.name
                kind: UiButton.Icon
                size: UiButton.Small
                focusPolicy: Qt.NoFocus
                symbol: "chevron.right"
                symbolSize: 11
                text: row.detailsText
                rotation: row.isExpanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                Accessible.checkable: true
                Accessible.checked: row.isExpanded
                onClicked: row.expand()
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
