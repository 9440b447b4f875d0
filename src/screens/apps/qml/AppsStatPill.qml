import QtQuick
import QtQuick.Layouts
import Ormelin

// One figure of the list page's statistics strip: a tinted symbol tile, a caption in
// capitals and the figure, larger and tinted when emphasized. (A property named `value`
// would make Qt send a screen reader value events for a text that has no value.)
RowLayout {
    id: pill
    property string icon
    property string label
    property string figure
    property color tint: Kit.color("accent")
    property bool emphasized: false
    Layout.fillWidth: false
    spacing: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + figure

    SymbolTile { side: 28; symbolSize: 16; symbol: pill.icon; tint: pill.tint }
    ColumnLayout {
        Layout.fillWidth: false
        spacing: 1
        UiText {
            text: pill.label
            textStyle: TextStyle.Eyebrow
            tone: "secondary"
            Accessible.ignored: true
        }
        UiText {
            objectName: "appsStatValue:" + pill.label
            text: pill.figure
            textStyle: pill.emphasized ? TextStyle.Headline : TextStyle.Body
            weight: pill.emphasized ? Font.Bold : Font.DemiBold
            color: pill.emphasized ? pill.tint : Kit.color("primary")
            Accessible.ignored: true
        }
    }
}
