import QtQuick
import QtQuick.Layouts
import Ormelin

// The findings of the last check as one card of rows: the area, its figure and one line of
// explanation, a badge for what needs a look, "Open", and the finding's own fix when it has
// one. Presses go to the view model with the finding's kind.
Item {
    id: list
    objectName: "quickBoostFindings"
    required property var model

    implicitHeight: rows.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Kit.color("controlBackground")
        border.color: Kit.color("primary", 0.06)
        border.width: 1
    }

    Column {
        id: rows
        width: parent.width

        Repeater {
            model: list.model.findings
            delegate: Column {
                id: entry
                required property string kind
                required property string label
                required property string symbol
                required property string severityColor
                required property string badge
                required property string primaryMetric
                required property string detail
                required property bool actionable
                required property string actionLabel
                required property bool openEnabled
                required property bool actionEnabled
                required property bool caring
                required property bool divider
                width: rows.width

                RowLayout {
                    objectName: "findingRow:" + entry.kind
                    x: 14
                    width: parent.width - 28
                    height: Math.max(64, implicitHeight) + 12
                    spacing: 16

                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 10
                        color: Kit.color(entry.severityColor, 0.15)
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: entry.symbol
                            size: 20
                            color: Kit.color(entry.severityColor)
                        }
                    }

                    ColumnLayout {
                        spacing: 3
                        Layout.fillWidth: true
                        RowLayout {
                            spacing: 8
                            UiText { text: entry.label; size: 14; weight: Font.DemiBold }
                            Rectangle {
                                objectName: "findingBadge:" + entry.kind
                                visible: entry.badge !== ""
                                implicitWidth: badgeRow.implicitWidth + 14
                                implicitHeight: badgeRow.implicitHeight + 4
                                radius: height / 2
                                color: Kit.color(entry.severityColor, 0.14)
                                Row {
                                    id: badgeRow
                                    anchors.centerIn: parent
                                    spacing: 4
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 6; height: 6; radius: 3
                                        color: Kit.color(entry.severityColor)
                                    }
                                    UiText {
                                        text: entry.badge
                                        size: 10
                                        weight: Font.DemiBold
                                        color: Kit.color(entry.severityColor)
                                    }
                                }
                            }
                        }
                        UiText {
                            objectName: "findingDetail:" + entry.kind
                            text: entry.detail
                            size: 12
                            tone: "secondary"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Layout.fillWidth: true
                        }
                    }

                    RowLayout {
                        spacing: 6
                        UiText {
                            objectName: "findingMetric:" + entry.kind
                            text: entry.primaryMetric
                            size: 14
                            weight: Font.DemiBold
                        }
                        OverviewCapsuleButton {
                            objectName: "findingOpen:" + entry.kind
                            title: "Open"
                            enabled: entry.openEnabled
                            buttonHeight: 26
                            sidePadding: 12
                            fill: Kit.color("controlBackground")
                            outline: Kit.color("primary", 0.18)
                            outlineWidth: 1
                            onClicked: list.model.review(entry.kind)
                        }
                        OverviewCapsuleButton {
                            objectName: "findingAction:" + entry.kind
                            visible: entry.actionable
                            enabled: entry.actionEnabled
                            busy: entry.caring
                            busyTitle: entry.actionLabel
                            title: entry.actionLabel
                            buttonHeight: 26
                            sidePadding: 12
                            fill: Kit.color(entry.severityColor)
                            textColor: "white"
                            onClicked: list.model.act(entry.kind)
                        }
                    }
                }

                Rectangle {
                    visible: entry.divider
                    x: 64
                    width: parent.width - 64
                    height: 1
                    color: Kit.color("separator", 0.6)
                }
            }
        }
    }
}
