import QtQuick
import QtQuick.Layouts
import Ormelin

// A large gradient card with a watermark symbol, a badge, a title, a subtitle and an
// optional pill; a tap anywhere (or on the pill) runs `tapped`.
Item {
    id: card
    property string badge
    property string title
    property string subtitle
    property color gradientStart
    property color gradientEnd
    property string symbol
    property color symbolTint: "white"
    property string cta: ""
    property string pillName: ""
    signal tapped()

    readonly property bool hovering: hover.containsMouse
    scale: hovering ? 1.005 : 1.0
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    // The shadow: offset 6 down, stronger while hovering.
    Rectangle {
        anchors.fill: face
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        radius: 14
        color: Qt.rgba(0, 0, 0, card.hovering ? 0.10 : 0.06)
        Behavior on color { ColorAnimation { duration: 180 } }
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 14
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: card.gradientStart }
            GradientStop { position: 1; color: card.gradientEnd }
        }

        SymbolIcon {
            symbol: card.symbol
            size: 190
            color: Qt.rgba(card.symbolTint.r, card.symbolTint.g, card.symbolTint.b, 0.2)
            x: 90
            y: 40
            rotation: -8
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 8

            UiText {
                text: card.badge
                size: 11
                weight: Font.Black
                font.letterSpacing: 1.2
                color: Qt.rgba(0.55, 0.78, 1.0, 1)
            }
            UiText {
                Layout.fillWidth: true
                text: card.title
                size: 22
                weight: Font.Bold
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            UiText {
                Layout.fillWidth: true
                text: card.subtitle
                size: 13
                color: Qt.rgba(1, 1, 1, 0.85)
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }

    // The pill, in the dark scheme: white on a translucent capsule.
    Rectangle {
        objectName: card.pillName
        visible: card.cta.length > 0
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        implicitWidth: pillLabel.implicitWidth + 36
        implicitHeight: 26
        radius: height / 2
        color: Qt.rgba(1, 1, 1, pillMouse.containsMouse ? 0.26 : 0.18)
        UiText { id: pillLabel; anchors.centerIn: parent; text: card.cta; size: 13; weight: Font.Bold; color: "white" }
        MouseArea {
            id: pillMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tapped()
        }
    }
}
