import QtQuick
import Ormelin

// A button of the window toolbar: a symbol and a short label on the toolbar's plain
// background, which shows on hover and press.
UiButton {
    kind: UiButton.Plain
}
