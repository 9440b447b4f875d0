import QtQuick
import QtQuick.Controls
import Ormelin

// A checkbox that shows the state its owner gives it and asks for changes: a press (click,
// Space or Enter) emits `clicked`, and the box changes only when the owner passes the new
// `checkState` (Qt.Unchecked, Qt.PartiallyChecked or Qt.Checked). An `excluded` box shows
// that a rule keeps the item out, and its presses still reach the owner, who decides.
// `text` is drawn beside the box unless `display` is AbstractButton.IconOnly, and is the
// accessible name either way.
AbstractButton {
    id: box
    property int checkState: Qt.Unchecked
    property bool excluded: false
    property real boxSize: 16
    readonly property var look: Kit.checkBoxLook(checkState, excluded)

    checkable: false
    checked: checkState === Qt.Checked
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    implicitWidth: mark.width + (caption.visible ? 6 + caption.implicitWidth : 0)
    implicitHeight: Math.max(mark.height, caption.visible ? caption.implicitHeight : 0)

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checkState === Qt.Checked
    Accessible.description: excluded ? "Left out by a rule" : (checkState === Qt.PartiallyChecked ? "Partly selected" : "")

    Keys.onReturnPressed: box.clicked()
    Keys.onEnterPressed: box.clicked()

    background: null
    contentItem: Item {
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
}
