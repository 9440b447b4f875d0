import QtQuick
import QtQuick.Layouts
import Ormelin

// The head of a page: an optional eyebrow line (with an optional `eyebrowSymbol` before it,
// in `eyebrowSymbolColor`), the title, an optional subtitle, and at the trailing edge,
// top-aligned, whatever the page puts inside (its "Ask AI" button).
RowLayout {
    id: header
    property string eyebrow
    property string eyebrowSymbol
    property color eyebrowSymbolColor: Kit.color("accent")
    property string title
    property string subtitle
    default property alias trailing: trailingRow.data

    spacing: 8

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            visible: header.eyebrow.length > 0
            spacing: 10
            SymbolIcon {
                visible: header.eyebrowSymbol.length > 0
                symbol: header.eyebrowSymbol
                size: 22
                color: header.eyebrowSymbolColor
            }
            UiText {
                text: header.eyebrow
                textStyle: TextStyle.Eyebrow
                tone: "secondary"
            }
        }
        UiText {
            Layout.fillWidth: true
            text: header.title
            textStyle: TextStyle.LargeTitle
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        UiText {
            visible: text.length > 0
            Layout.fillWidth: true
            text: header.subtitle
            textStyle: TextStyle.Subtitle
            tone: "secondary"
            wrapMode: Text.Wrap
        }
    }
    RowLayout {
        id: trailingRow
        Layout.alignment: Qt.AlignTop
        spacing: 8
    }
}
