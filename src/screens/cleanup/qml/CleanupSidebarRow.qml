import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Ormelin

// A found category in the review's sidebar: its title over its size, highlighted while it
// is the one reviewed; a press reviews it. To a screen reader a list item, selected while
// reviewed. The rows are one Tab stop, the reviewed one; Up and Down review the category
// beside it, and the keyboard follows.
T.ItemDelegate {
    id: row
    property string title
    property string sizeText
    readonly property bool selected: highlighted

    text: title
    implicitHeight: implicitContentHeight + 24
    padding: 12
    hoverEnabled: true
    // The reviewed one is the Tab stop; the one the keyboard is on stays one until it leaves.
    focusPolicy: highlighted || activeFocus ? Qt.TabFocus : Qt.NoFocus
    Accessible.name: title + ", " + sizeText
    Accessible.selectable: true
    Accessible.selected: highlighted
    Accessible.onPressAction: row.clicked()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Keys.onUpPressed: Kit.chooseAdjacent(row, -1)
    Keys.onDownPressed: Kit.chooseAdjacent(row, 1)
    // The rows are made anew when the choice changes: the keyboard stays on the choice.
    onClicked: if (activeFocus) Kit.followChoice(row)
    Component.onDestruction: if (activeFocus) Kit.followChoice(row)

    background: Rectangle {
        radius: 10
        color: row.highlighted ? Kit.color("accent", 0.12) : (row.hovered ? Kit.color("primary", 0.04) : "transparent")
        FocusRing { control: row; controlRadius: 10 }
    }
    contentItem: ColumnLayout {
        spacing: 4
        UiText { text: row.title; textStyle: TextStyle.Subtitle; weight: Font.DemiBold; Accessible.ignored: true }
        UiText { text: row.sizeText; weight: Font.Medium; tone: "accent"; Accessible.ignored: true }
    }
}
