import QtQuick
import QtQuick.Controls
import Ormelin

// A tooltip that shows its `text` as plain text, so a name or a path read from the disk is
// shown as the text it is, never as markup; long texts wrap at `maximumWidth`. The owner
// shows it (`visible: hover.hovered`) over the item it belongs to.
ToolTip {
    id: tip
    property real maximumWidth: 480

    delay: 600
    width: Math.min(implicitWidth, maximumWidth)
    contentItem: UiText {
        text: tip.text
        textStyle: TextStyle.Footnote
        color: tip.palette.toolTipText
        wrapMode: Text.Wrap
    }
}
