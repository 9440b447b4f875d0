import QtQuick
import QtQuick.Layouts
import Ormelin

// The Stash home page's hero card: a deep blue-to-purple card with a large tray symbol
// cut by its trailing edge, the page's pitch and "Run a full scan".
Card {
    id: hero
    required property var texts   // StashTexts
    signal runFullScan()

    style: Card.Gradient
    radius: 14
    startColor: Qt.rgba(0.16, 0.2, 0.4, 1)
    endColor: Qt.rgba(0.48, 0.18, 0.55, 1)
    implicitHeight: 260

    Item {
        anchors.fill: parent
        clip: true

        SymbolIcon {
            anchors.right: parent.right
            anchors.rightMargin: -30
            anchors.verticalCenter: parent.verticalCenter
            symbol: "tray.full.fill"
            size: 180
            color: Qt.rgba(1, 1, 1, 0.1)
            rotation: -8
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            spacing: 8
            UiText {
                text: hero.texts.heroEyebrow
                textStyle: TextStyle.Eyebrow
                color: Qt.rgba(1, 1, 1, 0.75)
            }
            UiText {
                Layout.fillWidth: true
                text: hero.texts.heroTitle
                textStyle: TextStyle.Figure
                color: "white"
                wrapMode: Text.Wrap
                headingLevel: 2
                Accessible.role: Accessible.Heading
            }
            UiText {
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                text: hero.texts.heroBlurb
                textStyle: TextStyle.Subtitle
                color: Qt.rgba(1, 1, 1, 0.85)
                wrapMode: Text.Wrap
            }
            UiButton {
                objectName: "stashRunFullScan"
                Layout.topMargin: 4
                kind: UiButton.Primary
                overColor: true
                capsule: true
                tint: Qt.rgba(0.18, 0.18, 0.3, 1)
                text: hero.texts.runFullScan
                onClicked: hero.runFullScan()
            }
        }
    }
}
