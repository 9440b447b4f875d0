import QtQuick
import QtQuick.Layouts
import Ormelin

// The hero card of Quick Boost: where the combined check stands, what the last one found,
// and the one button that drives it (start a check, apply the fixes, start over). A pure
// view of the view model.
Item {
    id: card
    objectName: "quickBoostHero:" + model.phase
    required property var model

    implicitHeight: Math.max(200, content.implicitHeight + 48)

    CardBackground {
        anchors.fill: parent
        radius: 16
        startColor: Kit.color(card.model.gradientStart, 0.85)
        endColor: Kit.color(card.model.gradientEnd, 0.9)
    }

    // The faint sparkles against the trailing edge, shifted out and cut off by the card.
    Item {
        anchors.fill: parent
        clip: true
        SymbolIcon {
            symbol: "sparkles"
            size: 200
            color: Qt.rgba(1, 1, 1, 0.08)
            x: parent.width - width + 220
            y: (parent.height - height) / 2 - 10
        }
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
            }
            SymbolIcon {
                objectName: "quickBoostHeroSymbol"
                anchors.centerIn: parent
                symbol: card.model.iconSymbol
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
                text: card.model.eyebrow.toUpperCase()
                size: 11
                weight: Font.DemiBold
                font.letterSpacing: 1.4
                color: Qt.rgba(1, 1, 1, 0.85)
            }
            UiText {
                objectName: "quickBoostHeadline"
                text: card.model.headline
                size: 26
                weight: Font.Bold
                color: "white"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            UiText {
                objectName: "quickBoostSubtitle"
                visible: text !== ""
                text: card.model.subtitle
                size: 14
                color: Qt.rgba(1, 1, 1, 0.9)
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            RowLayout {
                spacing: 10
                Layout.topMargin: 4

                // Scanning and caring: a busy indicator that cannot be pressed.
                Rectangle {
                    objectName: "quickBoostBusy"
                    visible: card.model.busy
                    implicitWidth: busyRow.implicitWidth + 36
                    implicitHeight: 32
                    radius: 16
                    color: Qt.rgba(1, 1, 1, 0.18)
                    Row {
                        id: busyRow
                        anchors.centerIn: parent
                        spacing: 8
                        OverviewSpinner {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 14
                            color: "white"
                        }
                        UiText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.model.primaryTitle
                            size: 13
                            weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }

                OverviewCapsuleButton {
                    objectName: "quickBoostPrimaryButton"
                    visible: !card.model.busy
                    enabled: card.model.primaryEnabled
                    title: card.model.primaryTitle
                    fontSize: 14
                    fontWeight: Font.Bold
                    sidePadding: 22
                    buttonHeight: 32
                    fill: "white"
                    textColor: Kit.color(card.model.tint)
                    onClicked: card.model.pressPrimary()
                }

                OverviewCapsuleButton {
                    objectName: "quickBoostRescanButton"
                    visible: card.model.showsSecondaryRescan
                    enabled: card.model.secondaryEnabled
                    title: "Rescan"
                    fontSize: 13
                    sidePadding: 16
                    buttonHeight: 32
                    textColor: "white"
                    outline: Qt.rgba(1, 1, 1, 0.7)
                    outlineWidth: 1
                    onClicked: card.model.pressRescan()
                }
            }
        }

        Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }
    }
}
