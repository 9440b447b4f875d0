import QtQuick
import QtQuick.Layouts
import Ormelin

// The Toolkit's hero: "Free up your memory" on an orange gradient, with "Run Now", which
// runs Free RAM and shares its status with that tool's card.
Item {
    id: card
    objectName: "toolkitHero"
    required property var model

    implicitHeight: 200

    CardBackground {
        anchors.fill: parent
        radius: 18
        startColor: Qt.rgba(0.98, 0.55, 0.20, 1)
        endColor: Qt.rgba(0.95, 0.32, 0.32, 1)
    }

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
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 10

        UiText {
            text: "MOST USED"
            size: 10
            weight: Font.DemiBold
            font.letterSpacing: 1.4
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        UiText { text: "Free up your memory"; size: 28; weight: Font.Bold; color: "white" }
        UiText {
            text: "Reclaim inactive RAM in one click. Great after closing big apps."
            size: 13
            color: Qt.rgba(1, 1, 1, 0.85)
            Layout.bottomMargin: 6
        }
        OverviewCapsuleButton {
            objectName: "toolkitHeroButton"
            title: card.model.heroLabel
            busy: card.model.heroSpinner
            busyTitle: card.model.heroLabel
            enabled: card.model.heroEnabled
            fontSize: 13
            fontWeight: card.model.heroSpinner ? Font.Normal : Font.DemiBold
            sidePadding: 18
            buttonHeight: 32
            fill: "white"
            textColor: Kit.color("orange")
            onClicked: card.model.run("freeRAM")
        }
    }
}
