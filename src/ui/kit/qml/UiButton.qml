import QtQuick
import QtQuick.Controls
import Ormelin

// The button of the interface; its label is `text`. `kind` chooses the look:
//   UiButton.Primary    filled in `tint` (the accent colour; red when `destructive`), white label
//   UiButton.Secondary  bordered on the control background, label in the primary colour
//                       (red when `destructive`)
//   UiButton.Tinted     a light wash of `tint`, label in the tint
//   UiButton.Plain      the label alone, a wash under it on hover and press (toolbar buttons,
//                       "See All"); label colour `contentColor`
//   UiButton.Icon       `symbol` alone on a square; `text` is its tooltip and accessible name
// `capsule` rounds its ends. `overColor` draws it on a coloured card: a primary one white with
// its label in the tint, the others translucent white with a white label. `size` is
// UiButton.Small, Regular or Large: 26, 28 or 32 high (an icon button 22, 24 or 28).
// `symbol` goes before the label (after it with `symbolAfter`, as a "See all" chevron),
// `symbolSize` big (the label's size unless told); while
// `busy` a spinner stands in for it and presses are ignored: a button whose press starts work
// stays busy, not disabled, while the work runs, so the keyboard stays on it; it is drawn
// undimmed, its label saying what runs ("Scanning…"). A button that
// can have nothing to do (nothing selected) says so with `available`, not `enabled`: while
// it is not available it is disabled, unless it has the keyboard (its own press emptied the
// selection), which it then keeps, dimmed, ignoring presses and heard as unavailable, until
// the keyboard moves on. One that cannot act for a reason the user can change (a system item
// among the marks) gives it in `unavailableReason`: while not available it then stays a Tab
// stop, dimmed, ignoring presses, heard as unavailable with the reason as its description,
// and shows the reason as its tooltip. `tip` is a tooltip. `back` makes it the page's back button, which
// the window's Back key (Alt+Left) presses.
//
// Reached with Tab and drawn with the focus ring; Space and Enter press it like a click, and
// so does a screen reader's "press".
AbstractButton {
    id: button

    enum Kind { Primary, Secondary, Tinted, Plain, Icon }
    enum Size { Small, Regular, Large }

    property int kind: UiButton.Secondary
    property int size: UiButton.Regular
    property bool capsule: false
    property bool destructive: false
    property bool overColor: false
    property color tint: destructive ? Kit.color("red") : Kit.color("accent")
    property string symbol
    property bool symbolAfter: false
    property real symbolSize: iconOnly ? Math.round(implicitHeight * 0.54) : labelText.font.pixelSize
    property bool busy: false
    // Its label shows a result for a moment and then changes by itself (a clean's "Scan
    // again" before the results come back): a screen reader hears the name it settles on.
    property bool settling: false
    property bool available: true
    property string unavailableReason
    // Not available, and says why: it keeps its place in the Tab order.
    readonly property bool explainsUnavailable: !available && !busy && unavailableReason.length > 0
    // A press does nothing now.
    readonly property bool inert: busy || !available
    property string tip
    // The page's back button: the window's Back key (Alt+Left) presses it.
    property bool back: false
    property color contentColor: {
        if (overColor)
            return kind === UiButton.Primary ? tint : "white"
        switch (kind) {
        case UiButton.Primary: return "white"
        case UiButton.Tinted: return tint
        case UiButton.Icon: return destructive ? tint : Kit.color("secondary")
        default: return destructive ? tint : Kit.color("primary")
        }
    }

    readonly property bool iconOnly: kind === UiButton.Icon
    readonly property int labelStyle: size === UiButton.Small ? TextStyle.Footnote
                                      : (size === UiButton.Large ? TextStyle.Subtitle : TextStyle.Body)
    readonly property real sidePadding: kind === UiButton.Plain ? 8
                                        : (capsule ? (size === UiButton.Large ? 22 : 18)
                                                   : (size === UiButton.Small ? 10 : (size === UiButton.Large ? 16 : 12)))
    readonly property real cornerRadius: capsule ? height / 2 : (iconOnly ? 6 : 7)
    readonly property string tipText: explainsUnavailable ? unavailableReason : (tip.length > 0 ? tip : (iconOnly ? text : ""))

    implicitHeight: iconOnly ? (size === UiButton.Small ? 22 : (size === UiButton.Large ? 28 : 24))
                             : (size === UiButton.Small ? 26 : (size === UiButton.Large ? 32 : 28))
    implicitWidth: iconOnly ? implicitHeight : Math.max(implicitHeight, label.implicitWidth + 2 * sidePadding)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    enabled: available || activeFocus || explainsUnavailable
    // A busy button says what is under way: it is drawn whole, never dimmed.
    opacity: busy || (enabled && available) ? 1 : 0.45

    Accessible.role: Accessible.Button
    Accessible.name: text.length > 0 ? text : tip
    Accessible.description: explainsUnavailable ? unavailableReason : (text.length > 0 ? tip : "")
    // A screen reader's "press" presses it as a click does.
    Accessible.onPressAction: if (enabled && !inert) button.clicked()

    // Where the keyboard goes when the button had it and goes off or out of sight (the last
    // step back, a removal that left nothing selected): an item, or a function that finds it
    // (the list the removal left). Unset, the next control Tab reaches after it.
    property var focusAfter: null

    // The kit's tooltip: a label may carry a name from the disk, shown as plain text. A button
    // whose page has just gone (still under the pointer) has no window to show it in.
    UiToolTip {
        visible: button.hovered && button.tipText.length > 0 && button.Window.window !== null
        text: button.tipText
    }

    // Enter and Return press it too; while busy or unavailable no key presses it.
    Keys.onReturnPressed: (event) => { if (!inert) button.clicked() }
    Keys.onEnterPressed: (event) => { if (!inert) button.clicked() }
    Keys.onSpacePressed: (event) => { event.accepted = inert }

    background: Rectangle {
        radius: button.cornerRadius
        color: {
            const level = button.down ? 2 : (button.hovered && !button.inert ? 1 : 0)
            if (button.overColor) {
                if (button.kind === UiButton.Primary)
                    return Qt.rgba(1, 1, 1, [1, 0.94, 0.85][level])
                return Qt.rgba(1, 1, 1, [button.kind === UiButton.Plain || button.iconOnly ? 0 : 0.18, 0.26, 0.32][level])
            }
            switch (button.kind) {
            case UiButton.Primary:
                return [button.tint, Qt.lighter(button.tint, 1.06), Qt.darker(button.tint, 1.1)][level]
            case UiButton.Secondary:
                return [Kit.color("controlBackground"), Kit.color("primary", 0.06), Kit.color("primary", 0.12)][level]
            case UiButton.Tinted:
                return Qt.rgba(button.tint.r, button.tint.g, button.tint.b, [0.12, 0.18, 0.24][level])
            default:
                return [Qt.rgba(0, 0, 0, 0), Kit.color("primary", 0.06), Kit.color("primary", 0.12)][level]
            }
        }
        border.width: button.kind === UiButton.Secondary && !button.overColor ? 1 : 0
        border.color: Kit.color("primary", 0.14)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }

        FocusRing { control: button; controlRadius: button.cornerRadius; overColor: button.overColor }
    }

    // The label, centred: a child of the button itself, which has no padding.
    Row {
        id: label
        anchors.centerIn: parent
        spacing: button.symbolAfter ? 4 : 6
        layoutDirection: button.symbolAfter ? Qt.RightToLeft : Qt.LeftToRight

        Spinner {
            visible: button.busy
            size: Math.round(labelText.font.pixelSize + 1)
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        SymbolIcon {
            visible: !button.busy && button.symbol.length > 0
            symbol: button.symbol
            size: button.symbolSize
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        UiText {
            id: labelText
            visible: !button.iconOnly && text.length > 0
            text: button.text
            textStyle: button.labelStyle
            weight: button.kind === UiButton.Primary || button.overColor ? Font.DemiBold : Font.Medium
            color: button.contentColor
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }

    // Presses while busy or unavailable stop here. It stands for the button it covers, so it
    // carries the button's role and name, and is kept out of what assistive tools list.
    MouseArea {
        anchors.fill: parent
        visible: button.inert
        acceptedButtons: Qt.AllButtons
        Accessible.role: button.Accessible.role
        Accessible.name: button.Accessible.name
        Accessible.ignored: true
    }
}
