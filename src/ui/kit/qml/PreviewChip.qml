import QtQuick
import QtQuick.Layouts
import Ormelin

// A small tinted capsule with an optional symbol and a title: a chip or a tag. On a wash of
// `tint` with its title in the primary colour, or `filled` with the tint and a white title
// (a count or a kind that must stand out). `compact` makes it a tag in a row's title line:
// the smallest text, tightly padded, without an outline.
Rectangle {
    id: root
    property string title
    property string systemImage
    property color tint: Kit.color("accent")
    property bool filled: false
    property bool compact: false
    property color titleColor: filled ? "white" : Kit.color("primary")

    implicitWidth: row.implicitWidth + (compact ? 12 : 20)
    implicitHeight: row.implicitHeight + (compact ? 2 : 12)
    radius: height / 2
    color: filled ? root.tint : Qt.rgba(tint.r, tint.g, tint.b, 0.14)
    border.width: filled || compact ? 0 : 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.22)
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            visible: root.systemImage.length > 0
            symbol: root.systemImage
            size: 11
            color: root.filled ? root.titleColor : root.tint
        }
        UiText {
            text: root.title
            textStyle: root.compact ? TextStyle.Caption2 : TextStyle.Footnote
            weight: root.compact || root.filled ? Font.DemiBold : Font.Medium
            color: root.titleColor
            Accessible.ignored: true
        }
    }
}
