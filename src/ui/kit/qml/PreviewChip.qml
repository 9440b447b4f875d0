import QtQuick
import QtQuick.Layouts
import Ormelin

// A small tinted capsule with a symbol and a title.
Rectangle {
    id: root
    property string title
    property string systemImage
    property color tint: Kit.color("accent")

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.22)
    Accessible.role: Accessible.StaticText
    Accessible.name: title

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon { symbol: root.systemImage; size: 11; color: root.tint }
        UiText { text: root.title; textStyle: TextStyle.Footnote; weight: Font.Medium; Accessible.ignored: true }
    }
}
