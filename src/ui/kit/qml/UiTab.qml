import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Ormelin

// A tab of a tab strip: its `text` and an optional count `badge`; `selected` marks the tab
// shown, in the accent colour on a wash of it. A press (click, Space, Enter, or a screen
// reader's "press") emits `clicked`; the owner changes `selected`. A screen reader hears a
// page tab, selected when shown.
//
// The tabs of one strip are one Tab stop, the selected one; Left and Right select the tab
// beside it, and the keyboard follows.
T.TabButton {
    id: tab
    property string badge
    property bool selected: false
    readonly property color ink: selected ? Kit.color("accent") : Kit.color("primary")

    // The owner decides, by `selected`. Never checked: a screen reader says a focused tab whose
    // checked state changes, so the tab left would be said again as the arrows choose the
    // next; it hears the chosen one as selected.
    checkable: false
    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 20
    padding: 0
    opacity: enabled ? 1 : 0.45
    hoverEnabled: true
    // The chosen one is the Tab stop; the one the keyboard is on stays one until it leaves.
    focusPolicy: selected || activeFocus ? Qt.TabFocus : Qt.NoFocus
    Accessible.name: badge.length > 0 ? text + ", " + badge : text
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: tab.clicked()
    Keys.onReturnPressed: tab.clicked()
    Keys.onEnterPressed: tab.clicked()
    Keys.onLeftPressed: Kit.chooseAdjacent(tab, -1)
    Keys.onRightPressed: Kit.chooseAdjacent(tab, 1)
    // The strip may be made anew when the selection changes: the keyboard stays on it.
    onClicked: if (activeFocus) Kit.followChoice(tab)
    Component.onDestruction: if (activeFocus) Kit.followChoice(tab)

    background: Rectangle {
        color: tab.selected ? Kit.color("accent", 0.12) : (tab.hovered ? Kit.color("primary", 0.04) : "transparent")
        FocusRing { control: tab; controlRadius: 0; anchors.margins: 1 }
    }
    // The content, centred: a child of the control itself, which has no padding.
    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        UiText {
            text: tab.text
            weight: tab.selected ? Font.DemiBold : Font.Normal
            color: tab.ink
            Accessible.ignored: true
        }
        Rectangle {
            visible: tab.badge.length > 0
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 2
            radius: height / 2
            color: Kit.color("secondary", 0.18)
            UiText {
                id: badgeText
                anchors.centerIn: parent
                text: tab.badge
                textStyle: TextStyle.Caption
                weight: Font.DemiBold
                color: tab.ink
                Accessible.ignored: true
            }
        }
    }
}
