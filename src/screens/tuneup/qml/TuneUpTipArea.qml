import QtQuick
import QtQuick.Controls

// Holds a control and shows `tip` while the pointer rests over it, also when the control
// is disabled (a disabled control gets no hover of its own). Size it to the control.
Item {
    id: area
    property string tip

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && tip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tip
}
