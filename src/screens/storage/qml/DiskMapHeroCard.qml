import QtQuick
import QtQuick.Layouts
import Ormelin

// The decorative card of the Disk Map's start: a purple-to-coral gradient, a rainbow ring
// cut by the card's edges, and the card's three lines of text.
Item {
    id: card
    implicitHeight: 220

    // Shadow: black, soft, 8 down; stacked faint layers stand in for the blur.
    Repeater {
        model: 4
        delegate: Rectangle {
            required property int index
            x: -index * 3
            y: 8 - index * 3 + 2
            width: card.width + index * 6
            height: card.height + index * 6
            radius: 20 + index * 3
            color: Qt.rgba(0, 0, 0, 0.045)
        }
    }

    HeroCardBackground {
        anchors.fill: parent
        radius: 20
        colours: [Qt.rgba(0.18, 0.06, 0.32, 1), Qt.rgba(0.50, 0.12, 0.42, 1), Qt.rgba(0.82, 0.32, 0.30, 1)]
        // 1.4 h across, stroked 24 wide inside that frame, centred at (w - 0.4 h, 0.5 h).
        ringColours: [Kit.color("yellow"), Kit.color("orange"), Kit.color("pink"), Kit.color("purple"),
                      Kit.color("blue"), Kit.color("teal"), Kit.color("green"), Kit.color("yellow")]
        ringCentre: Qt.point(width - 0.4 * height, 0.5 * height)
        ringDiameter: 1.4 * height
        ringWidth: 24
        ringOpacity: 0.85
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 28
        spacing: 8
        UiText { text: "DISK MAP"; size: 10; weight: Font.Black; color: Qt.rgba(1, 1, 1, 0.75); font.letterSpacing: 2 }
        UiText {
            text: "Find the heavy folders\nin one glance."
            size: 32
            weight: Font.Bold
            color: "white"
        }
        UiText {
            Layout.topMargin: 4
            text: "Concentric rings, sized by what's on disk."
            size: 13
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.06)
    }
}
