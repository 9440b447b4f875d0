import QtQuick
import Ormelin

// A borderless button that shows only a symbol, in `tint` (the secondary colour unless
// told); `text` (or `tip`) is its tooltip and accessible name.
UiButton {
    kind: UiButton.Icon
    tint: Kit.color("secondary")
    contentColor: tint
}
