import QtQuick
import QtQuick.Layouts
import Ormelin

// "Recent Activity": the count of entries and the first eight as rows, or "Nothing yet".
ColumnLayout {
    id: section
    objectName: "dashboardActivity"
    required property DashboardViewModel vm
    spacing: 14

    SectionHeader {
        Layout.fillWidth: true
        title: section.vm.texts.activity
        caption: section.vm.hasActivity ? section.vm.activityCount : ""
        captionName: "activityCount"
    }

    Card {
        visible: section.vm.hasActivity
        Layout.fillWidth: true
        style: Card.Quiet
        radius: 16
        implicitHeight: rows.implicitHeight

        Column {
            id: rows
            anchors.fill: parent
            Repeater {
                model: section.vm.activityRows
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
                        Accessible.role: Accessible.StaticText
                        Accessible.name: entry.modelData.title + ", " + entry.modelData.detail + ", " + entry.modelData.date

                        SymbolTile {
                            symbol: entry.modelData.symbol
                            side: 36
                            symbolSize: 14
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            UiText {
                                objectName: "activityTitle:" + entry.index
                                Layout.fillWidth: true
                                text: entry.modelData.title
                                weight: Font.DemiBold
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                            UiText {
                                objectName: "activityDetail:" + entry.index
                                Layout.fillWidth: true
                                text: entry.modelData.detail
                                textStyle: TextStyle.Caption
                                tone: "secondary"
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Accessible.ignored: true
                            }
                        }
                        UiText {
                            objectName: "activityDate:" + entry.index
                            text: entry.modelData.date
                            textStyle: TextStyle.Caption
                            tone: "tertiary"
                            Accessible.ignored: true
                        }
                    }
                    Separator {
                        visible: entry.modelData.divider
                        x: 56
                        width: parent.width - 56
                    }
                }
            }
        }
    }

    Card {
        objectName: "activityEmpty"
        visible: !section.vm.hasActivity
        Layout.fillWidth: true
        style: Card.Quiet
        radius: 16
        implicitHeight: empty.implicitHeight + 40

        EmptyState {
            id: empty
            objectName: "activityEmptyState"
            anchors.centerIn: parent
            width: parent.width - 32
            symbol: "tray.fill"
            symbolSize: 22
            symbolColor: Kit.color("tertiary")
            title: section.vm.texts.emptyTitle
            message: section.vm.texts.emptyMessage
        }
    }
}
