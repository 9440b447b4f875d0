import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Ormelin

// A chip that chooses what a list shows (a category, a filter): a symbol, its `text` and an
// optional count `badge` on a capsule; `selected` marks the one chosen, with a wash of the
// accent colour and accent words, or, `filled`, the accent colour under white words. A press
// (click, Space, Enter, or a screen reader's "press") emits `clicked`; the owner changes
// `selected`. A screen reader hears a radio button, checked when chosen.
//
// The chips of one row are one Tab stop, the chosen one; the arrow keys choose the chip
// beside it, and the keyboard follows the choice.
T.RadioButton {
    id: chip
    property string symbol
    property string badge
    property bool selected: false
    property bool filled: false
    readonly property color ink: selected ? (filled ? "white" : Kit.color("accent")) : Kit.color("primary")

    // The owner decides; a press on the chosen chip leaves it chosen.
    checked: selected
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    padding: 0
    hoverEnabled: true
    // The chosen one is the Tab stop; the one the keyboard is on stays one until it leaves.
    focusPolicy: selected || activeFocus ? Qt.TabFocus : Qt.NoFocus
    opacity: enabled ? 1 : 0.45
    Accessible.name: badge.length > 0 ? text + ", " + badge : text
    Accessible.onPressAction: chip.clicked()
    Accessible.onToggleAction: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    Keys.onLeftPressed: Kit.chooseAdjacent(chip, -1)
    Keys.onUpPressed: Kit.chooseAdjacent(chip, -1)
    Keys.onRightPressed: Kit.chooseAdjacent(chip, 1)
    Keys.onDownPressed: Kit.chooseAdjacent(chip, 1)
    // The row may be made anew when the choice changes: the keyboard stays on the choice.
    onClicked: if (activeFocus) Kit.followChoice(chip)
    Component.onDestruction: if (activeFocus) Kit.followChoice(chip)

    indicator: null
    background: Rectangle {
        radius: height / 2
        color: chip.selected ? (chip.filled ? Kit.color("accent") : Kit.color("accent", 0.16))
                             : Kit.color("secondary", chip.hovered ? 0.1 : 0)
        FocusRing { control: chip; controlRadius: height / 2 }
    }
    // The content, centred: a child of the control itself, which has no padding.
    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon { visible: chip.symbol.length > 0; symbol: chip.symbol; size: 11; color: chip.ink }
        UiText {
            text: chip.text
            textStyle: TextStyle.Footnote
            weight: chip.selected ? Font.DemiBold : Font.Normal
            color: chip.ink
            Accessible.ignored: true
        }
        Rectangle {
            visible: chip.badge.length > 0
            implicitWidth: badgeText.implicitWidth + 10
            implicitHeight: badgeText.implicitHeight + 2
            radius: height / 2
            color: chip.selected && chip.filled ? Qt.rgba(1, 1, 1, 0.25) : Kit.color("secondary", 0.18)
            UiText {
                id: badgeText
                anchors.centerIn: parent
                text: chip.badge
                textStyle: TextStyle.Caption2
                weight: Font.DemiBold
                color: chip.ink
                Accessible.ignored: true
            }
        }
    }
}
