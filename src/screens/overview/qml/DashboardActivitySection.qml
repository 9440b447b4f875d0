import QtQuick
import QtQuick.Layouts
import Ormelin

// "Recent Activity": the count of entries and the first eight as rows, or "Nothing yet".
ColumnLayout {
    id: section
    objectName: "dashboardActivity"
    required property var model
    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        UiText { text: "Recent Activity"; size: 20; weight: Font.Bold; Layout.alignment: Qt.AlignBaseline }
        Item { Layout.fillWidth: true }
        UiText {
            objectName: "activityCount"
            visible: section.model.hasActivity
            text: section.model.activityCount
            size: 12
            tone: "secondary"
            Layout.alignment: Qt.AlignBaseline
        }
    }

    Item {
        visible: section.model.hasActivity
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        OverviewCardSurface { anchors.fill: parent; radius: 16 }
        Column {
            id: rows
            width: parent.width
            Repeater {
                model: section.model.activityRows
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: rows.width
                    RowLayout {
                        objectName: "activityRow:" + entry.index
                        x: 16
                        width: parent.width - 32
                        height: implicitHeight + 20
                        spacing: 14
                        Rectangle {
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            radius: 10
                            color: Kit.color("accent", 0.15)
                            SymbolIcon {
                                anchors.centerIn: parent
                                symbol: entry.modelData.symbol
                                size: 14
                                color: Kit.color("accent")
                            }
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            UiText {
                                objectName: "activityTitle:" + entry.index
                                text: entry.modelData.title
                                size: 13
                                weight: Font.DemiBold
                            }
                            UiText {
                                objectName: "activityDetail:" + entry.index
                                text: entry.modelData.detail
                                size: 11
                                tone: "secondary"
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Layout.fillWidth: true
                            }
                        }
                        UiText {
                            objectName: "activityDate:" + entry.index
                            text: entry.modelData.date
                            size: 11
                            tone: "tertiary"
                        }
                    }
                    Rectangle {
                        visible: entry.modelData.divider
                        x: 56
                        width: parent.width - 56
                        height: 1
                        color: Kit.color("separator", 0.6)
                    }
                }
            }
        }
    }

    Item {
        objectName: "activityEmpty"
        visible: !section.model.hasActivity
        Layout.fillWidth: true
        implicitHeight: emptyRow.implicitHeight + 32
        OverviewCardSurface { anchors.fill: parent; radius: 16 }
        RowLayout {
            id: emptyRow
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 22
                color: Kit.color("primary", 0.05)
                SymbolIcon { anchors.centerIn: parent; symbol: "tray.fill"; size: 22; color: Kit.color("tertiary") }
            }
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                UiText { text: "Nothing yet"; size: 14; weight: Font.DemiBold }
                UiText {
                    text: "Run a Deep Clean or Quick Boost to see your wins here."
                    size: 12
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }
}
