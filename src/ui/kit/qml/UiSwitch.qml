import QtQuick
import QtQuick.Controls
import Ormelin

// A switch that shows the state its owner gives it (`on`) and asks for changes: a press
// (click, Space, Enter, or a screen reader's "press" or "toggle") emits `clicked`, and the
// switch moves only when the owner passes the new `on`, so a change the system refused
// leaves it where it was. `accessibleName` is what a screen reader calls it; it hears a
// check box (Qt's switch), checked while on.
Switch {
    id: control
    property bool on: false
    property string accessibleName

    checked: on
    padding: 0
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName
    Accessible.onPressAction: control.clicked()
    Accessible.onToggleAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // A press moves the handle by itself: it goes back to what the owner says, and moves
    // when the owner answers.
    onToggled: checked = Qt.binding(function() { return control.on })

    FocusRing { control: control; controlRadius: height / 2 }
}
