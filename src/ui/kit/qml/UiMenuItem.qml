import QtQuick
import QtQuick.Controls
import Ormelin

// One command of a UiMenu: its `text`, in red when `destructive`, on the accent colour while
// the pointer or the keyboard is on it; a `checkable` one shows a check mark before the text
// while it is `checked` (a choice of sort order). A hidden item takes no room.
MenuItem {
    id: item
    property bool destructive: false
    readonly property bool dark: (menu as UiMenu)?.dark === true
    readonly property color ink: highlighted && enabled ? "white"
                                 : (destructive ? Kit.color("red") : (dark ? "white" : Kit.color("primary")))

    implicitWidth: Math.max(180, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: visible ? 26 : 0
    height: visible ? implicitHeight : 0
    leftPadding: checkable ? 30 : 12
    rightPadding: 12
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    // A screen reader's "press" chooses it as a click does.
    Accessible.onPressAction: if (enabled) item.clicked()

    indicator: SymbolIcon {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: item.checkable && item.checked
        symbol: "checkmark"
        size: 12
        color: item.ink
        opacity: item.enabled ? 1 : 0.4
    }
    contentItem: UiText {
        text: item.text
        verticalAlignment: Text.AlignVCenter
        opacity: item.enabled ? 1 : 0.4
        color: item.ink
        Accessible.ignored: true
    }
    background: Rectangle {
        radius: 5
        color: item.highlighted && item.enabled ? (item.destructive ? Kit.color("red") : Kit.color("accent"))
                                                : "transparent"
    }
}
