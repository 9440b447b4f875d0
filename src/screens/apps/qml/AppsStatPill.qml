import QtQuick
import QtQuick.Layouts
import Ormelin

// One figure of the list page's statistics strip: a tinted symbol tile, a caption in
// capitals and the value, larger and tinted when emphasized.
RowLayout {
    id: pill
    property string icon
    property string label
    property string value
    property color tint: Kit.color("accent")
    property bool emphasized: false
    Layout.fillWidth: false
    spacing: 10

    Rectangle {
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
        radius: 8
        color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, 0.14)
        SymbolIcon { anchors.centerIn: parent; symbol: pill.icon; size: 16; color: pill.tint }
    }
    ColumnLayout {
        Layout.fillWidth: false
        spacing: 1
        UiText {
            text: pill.label.toUpperCase()
            size: 9
            weight: Font.Black
            tone: "secondary"
            font.letterSpacing: 0.8
        }
        UiText {
            objectName: "appsStatValue:" + pill.label
            text: pill.value
            size: pill.emphasized ? 15 : 13
            weight: pill.emphasized ? Font.Bold : Font.DemiBold
            color: pill.emphasized ? pill.tint : Kit.color("primary")
        }
    }
}
