import QtQuick
import QtQuick.Layouts
import Ormelin

// The decorative card of the Disk Map's start: a purple-to-coral gradient, a rainbow ring
// cut by the card's edges, and the card's three lines of text.
Card {
    id: card
    required property var texts   // DiskMapTexts

    style: Card.Gradient
    radius: 20
    startColor: Qt.rgba(0.18, 0.06, 0.32, 1)
    endColor: Qt.rgba(0.82, 0.32, 0.30, 1)
    shadowColor: Qt.rgba(0, 0, 0, 0.3)
    shadowBlur: 18
    shadowOffsetY: 8
    implicitHeight: 220

    Item {
        anchors.fill: parent

        // 1.4 h across, stroked 24 wide inside that frame, centred at (w - 0.4 h, 0.5 h).
        DiskMapHeroRing {
            anchors.fill: parent
            radius: card.radius
            colours: [Kit.color("yellow"), Kit.color("orange"), Kit.color("pink"), Kit.color("purple"),
                      Kit.color("blue"), Kit.color("teal"), Kit.color("green"), Kit.color("yellow")]
            centre: Qt.point(width - 0.4 * height, 0.5 * height)
            diameter: 1.4 * height
            strokeWidth: 24
            opacity: 0.85
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 28
            spacing: 8
            UiText { text: card.texts.heroEyebrow; textStyle: TextStyle.Eyebrow; color: Qt.rgba(1, 1, 1, 0.75) }
            UiText {
                text: card.texts.heroTitle
                textStyle: TextStyle.Figure
                color: "white"
                headingLevel: 2
                Accessible.role: Accessible.Heading
            }
            UiText {
                Layout.topMargin: 4
                text: card.texts.heroLine
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.06)
        }
    }
}
