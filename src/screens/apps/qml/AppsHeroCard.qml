import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A large gradient card with a watermark symbol, a badge, a title, a subtitle and an
// optional pill; a tap anywhere (or on the pill), Space or Enter runs `tapped`. The
// watermark stands at the trailing edge, partly cut off by it, and the words keep clear of
// it, so it never lies under them.
AbstractButton {
    id: card
    property string badge
    property string title
    property string subtitle
    property color gradientStart
    property color gradientEnd
    property string symbol
    property color symbolTint: "white"
    property bool showsPill: false
    property string cta
    property string pillName
    signal tapped()
    onClicked: tapped()

    // The watermark's size and how much of it shows inside the card.
    readonly property real symbolSize: Math.min(170, height * 0.7)
    readonly property real symbolShown: symbolSize * 0.62

    readonly property bool hovering: hovered
    scale: hovering ? 1.005 : 1.0
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: badge.length > 0 ? badge + ": " + subtitle : subtitle
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Card {
        style: Card.Gradient
        radius: 14
        startColor: card.gradientStart
        endColor: card.gradientEnd
        shadowColor: Qt.rgba(0, 0, 0, card.hovering ? 0.18 : 0.10)
        shadowBlur: card.hovering ? 14 : 8
        shadowOffsetY: 6

        FocusRing { control: card; controlRadius: 14 }
    }

    contentItem: Item {
        clip: true
        SymbolIcon {
            objectName: card.objectName + "Symbol"
            symbol: card.symbol
            size: card.symbolSize
            color: Qt.rgba(card.symbolTint.r, card.symbolTint.g, card.symbolTint.b, 0.2)
            x: parent.width - card.symbolShown
            anchors.verticalCenter: parent.verticalCenter
            rotation: -8
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 8

            UiText {
                text: card.badge
                textStyle: TextStyle.Eyebrow
                weight: Font.Black
                color: Qt.rgba(0.55, 0.78, 1.0, 1)
                Accessible.ignored: true
            }
            UiText {
                objectName: card.objectName + "Title"
                Layout.fillWidth: true
                Layout.rightMargin: card.symbolShown
                text: card.title
                textStyle: TextStyle.Title
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            UiText {
                objectName: card.objectName + "Subtitle"
                Layout.fillWidth: true
                Layout.rightMargin: card.symbolShown
                text: card.subtitle
                color: Qt.rgba(1, 1, 1, 0.85)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    // The pill, in the dark scheme; it runs the card's action, which the card itself takes
    // from the keyboard.
    Item {
        objectName: card.pillName
        visible: card.showsPill
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        implicitWidth: pill.implicitWidth
        implicitHeight: pill.implicitHeight
        GetPill {
            id: pill
            anchors.fill: parent
            overColor: true
            focusPolicy: Qt.NoFocus
            text: card.cta
            onActivated: card.tapped()
        }
    }
}
