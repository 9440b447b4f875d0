import QtQuick
import QtQuick.Controls
import Ormelin

// A card: a rounded surface holding content `padding` in from its edges; it takes the
// implicit size of its one content item, which fills it (anchors.fill: parent). `style`:
//   Card.Surface    the control background: rows, strips, panels (default)
//   Card.Quiet      the label colour at 4 %, outlined at 7 %: tiles on the window background
//   Card.Gradient   `startColor` to `endColor` on a diagonal that `drift` (0 … 1) moves: hero cards
// `outlined` adds a faint outline; a `shadowColor` casts a soft shadow of it below, blurred
// `shadowBlur` and dropped `shadowOffsetY`. Drawn by CardBackground.
Pane {
    id: card

    enum Style { Surface, Quiet, Gradient }

    property int style: Card.Surface
    property real radius: 12
    property color startColor: Kit.color("controlBackground")
    property color endColor: startColor
    property real drift: 0
    property bool outlined: false
    property color shadowColor: "transparent"
    property real shadowBlur: 12
    property real shadowOffsetY: 4

    readonly property color faceStart: style === Card.Gradient ? startColor
                                       : (style === Card.Quiet ? Kit.color("primary", 0.04) : Kit.color("controlBackground"))

    padding: 0

    background: Item {
        CardBackground {
            anchors.fill: parent
            anchors.margins: -outset
            radius: card.radius
            startColor: card.faceStart
            endColor: card.style === Card.Gradient ? card.endColor : card.faceStart
            drift: card.drift
            borderColor: card.style === Card.Quiet ? Kit.color("primary", 0.07)
                         : (card.outlined ? Kit.color("primary", 0.06) : "transparent")
            borderWidth: card.style === Card.Quiet ? 0.5 : (card.outlined ? 1 : 0)
            shadowColor: card.shadowColor
            shadowBlur: card.shadowColor.a > 0 ? card.shadowBlur : 0
            shadowOffsetY: card.shadowOffsetY
        }
    }
}
