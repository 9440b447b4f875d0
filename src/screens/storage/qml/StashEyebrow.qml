import QtQuick
import Ormelin

// A small capitalised line above a title.
UiText {
    property string label
    text: label.toUpperCase()
    size: 10
    weight: Font.DemiBold
    tone: "secondary"
    font.letterSpacing: 1.2
}
