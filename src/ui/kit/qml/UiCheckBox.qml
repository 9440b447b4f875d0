import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Ormelin

// A checkbox that shows the state its owner gives it and asks for changes: a press (click,
// Space, Enter, or a screen reader's "press" or "toggle") emits `clicked`, and the box
// changes only when the owner passes the new `checkState` (Qt.Unchecked,
// Qt.PartiallyChecked or Qt.Checked). An `excluded` box shows that a rule keeps the item
// out, and its presses still reach the owner, who decides. `text` is drawn beside the box
// unless `display` is AbstractButton.IconOnly, and is the accessible name either way; a
// screen reader hears a check box, checked, not checked or partly checked.
T.CheckBox {
    id: box
    property bool excluded: false
    property real boxSize: 16
    readonly property var look: Kit.checkBoxLook(checkState, excluded)

    // The owner decides: a press never changes the state by itself.
    nextCheckState: function() { return box.checkState }
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    padding: 0
    opacity: enabled ? 1 : 0.45
    implicitWidth: mark.width + (caption.visible ? 6 + caption.implicitWidth : 0)
    implicitHeight: Math.max(mark.height, caption.visible ? caption.implicitHeight : 0)

    Accessible.name: text
    Accessible.checkStateMixed: checkState === Qt.PartiallyChecked
    Accessible.description: excluded ? "Left out by a rule" : ""
    Accessible.onPressAction: box.clicked()
    Accessible.onToggleAction: box.clicked()

    Keys.onReturnPressed: box.clicked()
    Keys.onEnterPressed: box.clicked()

    indicator: null
    background: null
    // The box and its caption: children of the control itself, which has no padding.
    Item {
        id: mark
        width: box.boxSize + 4
        height: box.boxSize + 4
        anchors.verticalCenter: parent.verticalCenter
        SymbolIcon {
            objectName: "checkBoxGlyph"
            anchors.centerIn: parent
            symbol: box.look.symbol
            size: box.boxSize * 0.82
            color: Kit.color(box.look.tint)
        }
        FocusRing { control: box; controlRadius: 4; anchors.margins: -1 }
    }
    UiText {
        id: caption
        visible: box.display !== AbstractButton.IconOnly && text.length > 0
        anchors.left: mark.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: box.text
        Accessible.ignored: true
    }
}
