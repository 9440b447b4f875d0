import QtQuick
import Ormelin

// The pill-shaped action of a list row: a small capsule button, prominent (filled with the
// accent colour) or plain (a wash of it). `activated` is its press.
UiButton {
    id: pill
    property bool prominent: false
    readonly property bool hovering: hovered
    signal activated()

    kind: prominent ? UiButton.Primary : UiButton.Tinted
    capsule: true
    size: UiButton.Small
    onClicked: activated()
}
