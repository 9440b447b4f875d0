import QtQuick
import QtQuick.Controls
import Ormelin

// One command of a UiMenu: its `text`, in red when `destructive`, on the accent colour while
// the pointer or the keyboard is on it; a `checkable` one shows a check mark before the text
// while it is `checked` (a choice of sort order). A hidden item takes no room. A command that
// cannot act on what the menu is about (a system item's "Move to Trash") says so with
// `available: false` and its `unavailableReason`: the arrows still reach it, dimmed; a screen
// reader hears it unavailable with the reason as its description, the pointer's rest shows
// the reason, and choosing it does nothing.
MenuItem {
    id: item
    property bool destructive: false
    property bool available: true
    property string unavailableReason
    readonly property bool dark: (menu as UiMenu)?.dark === true
    readonly property bool acts: enabled && available
    readonly property color ink: highlighted && acts ? "white"
                                 : (destructive ? Kit.color("red") : (dark ? "white" : Kit.color("primary")))

    implicitWidth: Math.max(180, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: visible ? 26 : 0
    height: visible ? implicitHeight : 0
    leftPadding: checkable ? 30 : 12
    rightPadding: 12
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.description: available ? "" : unavailableReason
    // A screen reader's "press" chooses it as a click does.
    Accessible.onPressAction: if (acts) item.clicked()

    // While it cannot act, no key chooses it.
    Keys.onPressed: (event) => {
        if (!item.available && [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Select].includes(event.key))
            event.accepted = true
    }
    Keys.onReleased: (event) => {
        if (!item.available && [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Select].includes(event.key))
            event.accepted = true
    }

    indicator: SymbolIcon {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: item.checkable && item.checked
        symbol: "checkmark"
        size: 12
        color: item.ink
        opacity: item.acts ? 1 : 0.4
    }
    contentItem: UiText {
        text: item.text
        verticalAlignment: Text.AlignVCenter
        opacity: item.acts ? 1 : 0.4
        color: item.ink
        Accessible.ignored: true
    }
    background: Rectangle {
        radius: 5
        color: !item.highlighted || !item.enabled ? "transparent"
               : !item.available ? (item.dark ? Qt.rgba(1, 1, 1, 0.1) : Kit.color("primary", 0.08))
               : (item.destructive ? Kit.color("red") : Kit.color("accent"))
    }

    UiToolTip {
        visible: item.hovered && !item.available && item.unavailableReason.length > 0
        text: item.unavailableReason
    }
    // Clicks while it cannot act stop here; the pointer's rest still reaches the item.
    MouseArea {
        anchors.fill: parent
        visible: !item.available
        acceptedButtons: Qt.AllButtons
        Accessible.role: Accessible.MenuItem
        Accessible.name: item.text
        Accessible.ignored: true
    }
}
