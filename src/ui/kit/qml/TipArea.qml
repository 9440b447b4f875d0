import QtQuick
import Ormelin

// Holds one control and shows `tip` while the pointer rests over it while the control is
// disabled: a disabled control gets no hover of its own, so the reason it is off would go
// unseen. An enabled control shows its own tooltip (UiButton's `tip`). The control keeps its
// own size; the area takes it.
Item {
    id: area
    property string tip
    readonly property Item control: children.length > 0 ? children[0] : null

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    HoverHandler { id: hover }
    UiToolTip {
        visible: hover.hovered && area.tip.length > 0 && area.control !== null && !area.control.enabled
        text: area.tip
    }
}
