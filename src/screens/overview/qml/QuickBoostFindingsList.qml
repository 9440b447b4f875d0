import QtQuick
import QtQuick.Layouts
import Ormelin

// The findings of the last check as one card of rows: the area, its figure and one line of
// explanation, a badge for what needs a look, "Open", and the finding's own fix when it has
// one. Presses go to the view model with the finding's kind.
Card {
    id: list
    objectName: "quickBoostFindings"
    required property QuickBoostViewModel vm

    radius: 12
    outlined: true
    implicitHeight: rows.implicitHeight

    Column {
        id: rows
        anchors.fill: parent

        Repeater {
            model: list.vm.findings
            delegate: Column {
                id: entry
                required property var kind
                required property string name
                required property string label
                required property string symbol
                required property string severityColor
                required property bool hasBadge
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
                    objectName: "findingRow:" + entry.name
                    x: 14
                    width: parent.width - 28
                    height: Math.max(64, implicitHeight) + 12
                    spacing: 16

                    SymbolTile {
                        symbol: entry.symbol
                        tint: Kit.color(entry.severityColor)
                        side: 40
                        symbolSize: 20
                    }

                    ColumnLayout {
                        spacing: 3
                        Layout.fillWidth: true
                        RowLayout {
                            spacing: 8
                            UiText {
                                text: entry.label
                                textStyle: TextStyle.Subtitle
                                weight: Font.DemiBold
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            PreviewChip {
                                objectName: "findingBadge:" + entry.name
                                visible: entry.hasBadge
                                title: entry.badge
                                systemImage: "circle.fill"
                                tint: Kit.color(entry.severityColor)
                            }
                        }
                        UiText {
                            objectName: "findingDetail:" + entry.name
                            Layout.fillWidth: true
                            text: entry.detail
                            textStyle: TextStyle.Footnote
                            tone: "secondary"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }

                    RowLayout {
                        spacing: 6
                        UiText {
                            objectName: "findingMetric:" + entry.name
                            Layout.rightMargin: 6
                            text: entry.primaryMetric
                            textStyle: TextStyle.Subtitle
                            weight: Font.DemiBold
                        }
                        UiButton {
                            id: openButton
                            objectName: "findingOpen:" + entry.name
                            enabled: entry.openEnabled
                            size: UiButton.Small
                            text: list.vm.texts.open
                            Accessible.name: text + " " + entry.label
                            onClicked: list.vm.review(entry.kind)
                        }
                        UiButton {
                            objectName: "findingAction:" + entry.name
                            visible: entry.actionable
                            available: entry.actionEnabled
                            busy: entry.caring
                            kind: UiButton.Primary
                            size: UiButton.Small
                            tint: Kit.color(entry.severityColor)
                            text: entry.actionLabel
                            Accessible.name: text + " " + entry.label
                            // A fix done in place takes the button away: the keyboard stays in
                            // the finding's row, which now shows the result.
                            focusAfter: openButton
                            onClicked: list.vm.act(entry.kind)
                        }
                    }
                }

                Separator {
                    visible: entry.divider
                    x: 64
                    width: parent.width - 64
                }
            }
        }
    }
}
