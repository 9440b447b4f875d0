import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A chip that chooses what a list shows (a category, a filter): a symbol, its `text` and an
// optional count `badge` on a capsule; `selected` marks the one chosen, with a wash of the
// accent colour and accent words, or, `filled`, the accent colour under white words. A press
// (click, Space or Enter) emits `clicked`; the owner changes `selected`.
AbstractButton {
    id: chip
    property string symbol
    property string badge
    property bool selected: false
    property bool filled: false
    readonly property color ink: selected ? (filled ? "white" : Kit.color("accent")) : Kit.color("primary")

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.RadioButton
    Accessible.name: badge.length > 0 ? text + ", " + badge : text
    Accessible.checkable: true
    Accessible.checked: selected
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? (chip.filled ? Kit.color("accent") : Kit.color("accent", 0.16))
                             : Kit.color("secondary", chip.hovered ? 0.1 : 0)
        FocusRing { control: chip; controlRadius: height / 2 }
    }
    contentItem: Item {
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
}
