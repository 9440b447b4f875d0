import QtQuick
import QtQuick.Layouts
import Ormelin

// A centred symbol with a title and an optional line under it.
ColumnLayout {
    id: empty
    property string symbol
    property real symbolSize: 44
    property color symbolColor: Kit.color("secondary")
    property string title
    property real titleSize: 18
    property string detail: ""
    spacing: 10

    Item { Layout.fillHeight: true }
    SymbolIcon { Layout.alignment: Qt.AlignHCenter; symbol: empty.symbol; size: empty.symbolSize; color: empty.symbolColor }
    UiText { Layout.alignment: Qt.AlignHCenter; text: empty.title; size: empty.titleSize; weight: Font.DemiBold }
    UiText { Layout.alignment: Qt.AlignHCenter; visible: text.length > 0; text: empty.detail; size: 12; tone: "secondary" }
    Item { Layout.fillHeight: true }
}
