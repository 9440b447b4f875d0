import QtQuick
import QtQuick.Layouts
import Ormelin

// The hero card of Quick Boost: where the combined check stands, what the last one found,
// and the one button that drives it (start a check, apply the fixes, start over). A pure
// view of the view model.
Card {
    id: card
    objectName: "quickBoostHero:" + vm.phaseName
    required property QuickBoostViewModel vm

    style: Card.Gradient
    radius: 16
    startColor: Kit.color(vm.gradientStart, 0.85)
    endColor: Kit.color(vm.gradientEnd, 0.9)
    implicitHeight: Math.max(200, content.implicitHeight + 48)

    Item {
        anchors.fill: parent
        clip: true

        // The faint sparkles against the trailing edge, shifted out and cut off by the card.
        SymbolIcon {
            symbol: "sparkles"
            size: 200
            color: Qt.rgba(1, 1, 1, 0.08)
            x: parent.width - width + 220
            y: (parent.height - height) / 2 - 10
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 24

            Item {
                Layout.preferredWidth: 116
                Layout.preferredHeight: 116
                Layout.alignment: Qt.AlignVCenter
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(1, 1, 1, 0.18)
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                    border.width: 1.5
                    Accessible.ignored: true
                }
                SymbolIcon {
                    objectName: "quickBoostHeroSymbol"
                    anchors.centerIn: parent
                    symbol: card.vm.iconSymbol
                    size: 52
                    color: "white"
                }
            }

            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter

                UiText {
                    objectName: "quickBoostEyebrow"
                    text: card.vm.eyebrow
                    textStyle: TextStyle.Eyebrow
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                UiText {
                    objectName: "quickBoostHeadline"
                    Layout.fillWidth: true
                    text: card.vm.headline
                    textStyle: TextStyle.Figure
                    color: "white"
                    wrapMode: Text.Wrap
                    headingLevel: 2
                    Accessible.role: Accessible.Heading
                }
                UiText {
                    objectName: "quickBoostSubtitle"
                    visible: card.vm.hasSubtitle
                    Layout.fillWidth: true
                    text: card.vm.subtitle
                    textStyle: TextStyle.Subtitle
                    color: Qt.rgba(1, 1, 1, 0.9)
                    wrapMode: Text.Wrap
                }

                RowLayout {
                    spacing: 10
                    Layout.topMargin: 4

                    // Scanning and caring, the same button is busy and cannot be pressed: it
                    // keeps the keyboard while the work runs, and the result is announced.
                    UiButton {
                        id: primaryButton
                        objectName: "quickBoostPrimaryButton"
                        available: card.vm.primaryEnabled
                        busy: card.vm.busy
                        kind: UiButton.Primary
                        capsule: true
                        overColor: true
                        size: UiButton.Large
                        // Busy, it says what runs ("Caring…") in the primary text colour on
                        // its white capsule, readable on any card.
                        tint: card.vm.busy ? Kit.color("primary") : Kit.color(card.vm.tint)
                        text: card.vm.primaryTitle
                        onClicked: card.vm.pressPrimary()
                    }
                    UiButton {
                        objectName: "quickBoostRescanButton"
                        visible: card.vm.showsSecondaryRescan
                        enabled: card.vm.secondaryEnabled
                        capsule: true
                        overColor: true
                        size: UiButton.Large
                        text: card.vm.texts.rescan
                        // It goes with the findings it would clear: the keyboard stays on the card.
                        focusAfter: primaryButton
                        onClicked: card.vm.pressRescan()
                    }
                }
            }

            Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }
        }
    }
}
