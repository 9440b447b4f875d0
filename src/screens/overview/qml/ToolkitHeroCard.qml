import QtQuick
import QtQuick.Layouts
import Ormelin

// The Toolkit's hero: "Free up your memory" on an orange gradient, with "Run Now", which
// runs Free RAM and shares its status with that tool's card.
Card {
    id: card
    objectName: "toolkitHero"
    required property ToolkitViewModel vm

    style: Card.Gradient
    radius: 18
    startColor: Qt.rgba(0.98, 0.55, 0.20, 1)
    endColor: Qt.rgba(0.95, 0.32, 0.32, 1)
    implicitHeight: 200

    Item {
        anchors.fill: parent
        clip: true

        SymbolIcon {
            symbol: "memorychip.fill"
            size: 200
            color: Qt.rgba(1, 1, 1, 0.10)
            rotation: -12
            x: parent.width - width + 30
            y: (parent.height - height) / 2 + 10
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 24
            spacing: 10

            UiText {
                text: card.vm.texts.heroEyebrow
                textStyle: TextStyle.Eyebrow
                color: Qt.rgba(1, 1, 1, 0.85)
            }
            UiText {
                text: card.vm.texts.heroTitle
                textStyle: TextStyle.Figure
                color: "white"
                headingLevel: 2
                Accessible.role: Accessible.Heading
            }
            UiText {
                Layout.bottomMargin: 6
                text: card.vm.texts.heroMessage
                color: Qt.rgba(1, 1, 1, 0.85)
            }
            UiButton {
                objectName: "toolkitHeroButton"
                kind: UiButton.Primary
                capsule: true
                overColor: true
                size: UiButton.Large
                tint: Kit.color("orange")
                text: card.vm.heroLabel
                busy: card.vm.heroSpinner
                available: card.vm.heroEnabled
                onClicked: card.vm.pressHero()
            }
        }
    }
}
